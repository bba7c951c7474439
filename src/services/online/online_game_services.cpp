/*
 * Records scores and achievement progress on the device first, then sends them to a server when
 * signed in. One session object holds the sign-in state, the store and what the pages show; the
 * link and the name editor share it, while pages and answers hold it weakly and do nothing once it
 * is gone. A report goes into the local store, then into the pending list, then to the link. Pages
 * are drawn from the session, so a fetch changes the session and refreshes the page. Authenticate
 * needs Activate to have been called.
 */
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

namespace {

constexpr const char* kRecordFile = "game_services.sqlite";
constexpr const char* kAccountFile = "services_account.json";

// 128 random bits as hex: unique per player without asking anyone.
std::string NewReportId() {
  static std::random_device source;
  std::string id;
  // Four 32-bit words of eight hex digits each make 32 characters; the ninth place in the buffer
  // is for the terminator.
  for (int word = 0; word < 4; ++word) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(source()));
    id += hex;
  }
  return id;
}

// The top of the board and the player's own place with two players either side: what a phone's
// page holds.
std::string BoardPath(const std::string& boardId, int span) {
  // The board id is encoded as one path segment, so its characters cannot change the shape of the
  // path.
  return "/v1/leaderboards/" + ServicesLink::PathSegment(boardId) + "/" + OnlinePages::SpanName(span) +
         "?limit=5&around=2";
}

// Request paths begin with a slash, so one left here would be doubled.
std::string WithoutTrailingSlash(std::string server) {
  while (!server.empty() && server.back() == '/') server.pop_back();
  return server;
}

}  // namespace

OnlineGameServices::OnlineGameServices(std::string server, std::filesystem::path accountFile,
                                       std::unique_ptr<GameServicesStore> store)
    : session_(std::make_shared<OnlineSession>(WithoutTrailingSlash(std::move(server)), DeviceAccount(std::move(accountFile)),
                                               std::move(store))) {}

// Both files sit beside the preferences file. Without preferences the record has no path and the
// account path stays empty, which Authenticate takes as a reason not to sign in.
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
    // Answers at once with the present state: true if already signed in, false if inactive or
    // without an account file.
    done(session_->signedIn);
    return;
  }
  // Queued before SignIn starts, so the callback is already waiting however soon the answer comes.
  session_->waitingForSignIn.push_back(std::move(done));
  Link().SignIn();
}

bool OnlineGameServices::IsAuthenticated() const { return session_->signedIn; }

// `done(true)` means the score was recorded here, not that the server has it. An id outside the
// catalogue is refused before anything is stored.
void OnlineGameServices::ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) {
  if (!GameServicesCatalogue::Contains(GameServicesCatalogue::Leaderboards(), leaderboardId)) {
    done(false);
    return;
  }
  session_->store->SubmitScore(leaderboardId, score);
  // Score and progress reports share one double value, which holds whole numbers exactly up to
  // 2^53.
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

// Queues a report unless a waiting one for the same target is at least as high. With 900 waiting,
// 700 or another 900 is dropped, while 950 is added beside it.
void OnlineGameServices::Record(PendingReport report) {
  // The scores go at every sign-in and press: one waiting report of a value says it all.
  for (const PendingReport& waiting : session_->store->Pending())
    if (waiting.kind == report.kind && waiting.target == report.target && waiting.value >= report.value) return;
  // Stored before any sending, so a report made while signed out stays pending.
  session_->store->AddPending(report);
  platform::Log::Info("game services: report " + report.reportId + " kept for sending");
  if (session_->signedIn) Link().SendPending();
}

// Opens the page with what the session holds now, then fetches the chosen board. The page's
// buttons change the choice in the session and fetch again.
void OnlineGameServices::ShowLeaderboardUI() {
  std::weak_ptr<OnlineSession> weak = session_;
  // Must come before editor_ is read, because Link creates the editor along with the link.
  platform::Handle<ServicesLink> link = &Link();
  platform::Handle<NameEditor> editor = editor_;
  // Made with an empty fill, since the real one needs a handle to this very page; SetFill supplies
  // it before Open.
  GameServicesScreen& page = GameServicesScreen::MadeOnce(leaderboards_, "Leaderboards", "LEADERBOARDS", {});
  platform::Handle<GameServicesScreen> handle = &page;
  page.SetFill([weak, link, editor, handle](platform::GameObject& rows) {
    auto session = weak.lock();
    if (!session) return;
    OnlinePages::BoardActions actions;
    actions.chooseBoard = [weak, link, handle](int board) {
      // The choice is stored first, because FetchBoard reads the board and span from the session.
      if (auto chosen = weak.lock()) chosen->board.board = board;
      FetchBoard(weak, link, handle);
    };
    actions.chooseSpan = [weak, link, handle](int span) {
      if (auto chosen = weak.lock()) chosen->board.span = span;
      FetchBoard(weak, link, handle);
    };
    actions.changeName = [editor, handle] {
      if (editor) editor->Start(handle);
    };
    actions.saveName = [editor] {
      if (editor) editor->Save();
    };
    OnlinePages::Board(rows, session->board, session->name, *session->store, actions);
  });
  page.Open();
  FetchBoard(weak, link, handle);
}

// Works only from the weak session and the handles it is given, so page buttons can call it
// without holding the service itself.
void OnlineGameServices::FetchBoard(const std::weak_ptr<OnlineSession>& weak, platform::Handle<ServicesLink> link,
                                    platform::Handle<GameServicesScreen> page) {
  auto session = weak.lock();
  if (!session || !link) return;
  BoardView& view = session->board;
  view.fetch = session->signedIn ? BoardView::Fetch::Loading : BoardView::Fetch::Offline;
  // Shows the loading or offline state now, before any answer.
  if (page) page->Refresh();
  if (!session->signedIn) return;
  const auto boards = GameServicesCatalogue::Leaderboards();
  // The board number is an index into the catalogue's leaderboards and must stay within that list.
  const std::string id = boards[static_cast<std::size_t>(view.board)].id.Value();
  // The request remembers its own board and span. If the player goes from board 0 to board 1
  // before the answer, the answer for 0 no longer matches and is ignored.
  const int board = view.board;
  const int span = view.span;
  link->Fetch(BoardPath(id, span), [weak, page, board, span](std::optional<std::string> body) {
    auto answered = weak.lock();
    // A later choice has its own answer coming.
    if (!answered || answered->board.board != board || answered->board.span != span) return;
    // No body and a body that is not a listing end the same way: no listing, and the page shows as
    // offline.
    answered->board.listing = body ? BoardListing::FromJson(*body) : std::nullopt;
    answered->board.fetch = answered->board.listing ? BoardView::Fetch::Shown : BoardView::Fetch::Offline;
    const auto& listing = answered->board.listing;
    platform::Log::Info(std::string("game services: board ") + OnlinePages::SpanName(span) + " shown" +
                        (listing ? ", " + std::to_string(listing->Rows().size()) + " rows" : " offline"));
    if (page) page->Refresh();
  });
}

void OnlineGameServices::ShowAchievementsUI() {
  std::weak_ptr<OnlineSession> weak = session_;
  GameServicesScreen& page = GameServicesScreen::MadeOnce(achievements_, "Achievements", "ACHIEVEMENTS",
                                                          [weak](platform::GameObject& rows) {
    if (auto session = weak.lock()) OnlinePages::Achievements(rows, session->achievements, *session->store);
  });
  // Cleared before the page opens, so the last visit's list is not shown as if it were fresh.
  session_->achievements.reset();
  page.Open();
  platform::Handle<GameServicesScreen> handle = &page;
  Link().Fetch("/v1/achievements", [weak, handle](std::optional<std::string> body) {
    auto session = weak.lock();
    if (!session) return;
    // A failed fetch or unreadable list leaves this empty, and the page is then drawn from the
    // local store alone.
    session->achievements = body ? AchievementListing::FromJson(*body) : std::nullopt;
    platform::Log::Info(std::string("game services: achievements shown") + (session->achievements ? "" : " offline"));
    if (handle) handle->Refresh();
  });
}

// Creates the link and the editor together on first use and reuses them while the link lives. They
// sit in the persistent scene, so requests and typing do not end with a scene load.
ServicesLink& OnlineGameServices::Link() {
  if (ServicesLink* link = link_.Get()) return *link;
  platform::GameObject& object =
      platform::Engine::Current().scenes().PersistentScene().CreateObject("Game Services Link");
  auto& link = object.AddComponent<ServicesLink>(session_);
  link_ = &link;
  // Added after the link because the editor takes a handle to it.
  editor_ = &object.AddComponent<NameEditor>(session_, link_);
  return link;
}
