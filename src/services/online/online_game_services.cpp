#include "services/online/online_game_services.h"

#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"
#include "platform/storage/prefs.h"
#include "services/local/game_services_catalogue.h"
#include "services/local/game_services_pages.h"

namespace {

constexpr const char* kRecordFile = "game_services.sqlite";
constexpr const char* kAccountFile = "services_account.json";

// 128 random bits as hex: unique per player without asking anyone.
std::string NewReportId() {
  static std::random_device source;
  std::string id;
  for (int word = 0; word < 4; ++word) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
    id += hex;
  }
  return id;
}

std::string WithoutTrailingSlash(std::string server) {
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

}  // namespace

OnlineGameServices::OnlineGameServices(std::string server, std::filesystem::path accountFile,
                                       std::unique_ptr<GameServicesStore> store)
    : session_(std::make_shared<OnlineSession>(WithoutTrailingSlash(std::move(server)), DeviceAccount(std::move(accountFile)),
                                               std::move(store))) {}

std::unique_ptr<OnlineGameServices> OnlineGameServices::ForThisDevice(const std::string& server) {
  std::optional<std::filesystem::path> record;
  std::filesystem::path account;
  if (const platform::PrefsStore* prefs = platform::Prefs::Current()) {
    record = prefs->File().parent_path() / kRecordFile;
    account = prefs->File().parent_path() / kAccountFile;
  }
  return std::make_unique<OnlineGameServices>(server, account, std::make_unique<GameServicesStore>(record));
}

void OnlineGameServices::Activate() { session_->active = true; }

void OnlineGameServices::Authenticate(platform::GameServicesDone done) {
  // Without a data directory there is nowhere to keep the account's secret.
  if (!session_->active || session_->signedIn || session_->account.file().empty()) {
    done(session_->signedIn);
    return;
  }
  session_->waitingForSignIn.push_back(std::move(done));
  Link().SignIn();
}

bool OnlineGameServices::IsAuthenticated() const { return session_->signedIn; }

void OnlineGameServices::ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) {
  if (!GameServicesCatalogue::Contains(GameServicesCatalogue::Leaderboards(), leaderboardId)) {
    done(false);
    return;
  }
  session_->store->SubmitScore(leaderboardId, score);
  Record({NewReportId(), PendingReport::Kind::Score, leaderboardId, static_cast<double>(score)});
  done(true);
}

void OnlineGameServices::ReportProgress(const std::string& achievementId, double progress,
                                        platform::GameServicesDone done) {
  if (!GameServicesCatalogue::Contains(GameServicesCatalogue::Achievements(), achievementId)) {
    done(false);
    return;
  }
  session_->store->ReportProgress(achievementId, progress);
  Record({NewReportId(), PendingReport::Kind::Progress, achievementId, progress});
  done(true);
}

void OnlineGameServices::Record(PendingReport report) {
  // The scores go at every sign-in and press: one waiting report of a value says it all.
  for (const PendingReport& waiting : session_->store->Pending())
    if (waiting.kind == report.kind && waiting.target == report.target && waiting.value >= report.value) return;
  session_->store->AddPending(report);
  platform::Log::Info("game services: report " + report.reportId + " kept for sending");
  if (session_->signedIn) Link().SendPending();
}

void OnlineGameServices::ShowLeaderboardUI() {
  std::weak_ptr<OnlineSession> weak = session_;
  GameServicesScreen::MadeOnce(leaderboards_, "Leaderboards", "LEADERBOARDS", [weak](platform::GameObject& rows) {
    if (auto session = weak.lock()) GameServicesPages::Leaderboards(rows, *session->store);
  }).Open();
}

void OnlineGameServices::ShowAchievementsUI() {
  std::weak_ptr<OnlineSession> weak = session_;
  GameServicesScreen::MadeOnce(achievements_, "Achievements", "ACHIEVEMENTS", [weak](platform::GameObject& rows) {
    if (auto session = weak.lock()) GameServicesPages::Achievements(rows, *session->store);
  }).Open();
}

ServicesLink& OnlineGameServices::Link() {
  if (ServicesLink* link = link_.Get()) return *link;
  platform::GameObject& object =
      platform::Engine::Current().scenes().PersistentScene().CreateObject("Game Services Link");
  auto& link = object.AddComponent<ServicesLink>(session_);
  link_ = &link;
  return link;
}
