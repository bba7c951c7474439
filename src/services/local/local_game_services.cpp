/*
 * Answers sign-in, score and progress requests from one shared state, which the banner's callback
 * and the pages' fill functions reach through weak pointers, so they do not keep it alive.
 * Activate must come before Authenticate, and a successful sign-in before reports count. Reports
 * are checked against the catalogue and passed to the store, which decides whether a value is an
 * improvement; the pages read that same store when they fill.
 */
#include "services/local/local_game_services.h"

#include <utility>

#include "platform/objects/engine.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "services/local/game_services_catalogue.h"
#include "services/local/game_services_pages.h"

LocalGameServices::LocalGameServices(std::unique_ptr<GameServicesStore> store) {
  state_->store = std::move(store);
}

std::unique_ptr<LocalGameServices> LocalGameServices::ForThisDevice() {
  std::optional<std::filesystem::path> file;
  if (const platform::PrefsStore* prefs = platform::Prefs::Current()) file = prefs->File().parent_path() / kRecordFile;
  return std::make_unique<LocalGameServices>(std::make_unique<GameServicesStore>(file));
}

void LocalGameServices::Activate() { state_->active = true; }

void LocalGameServices::Authenticate(platform::GameServicesDone done) {
  // Answered at once, without a banner: false before Activate, true when already signed in.
  if (!state_->active || state_->signedIn) {
    done(state_->signedIn);
    return;
  }
  // One sign-in answers every request made while it runs; it ends with its banner's engine.
  const bool running = !state_->waitingForSignIn.empty() && state_->banner;
  // `running` has to be read before this push, which leaves the queue non-empty. If the banner
  // went away mid sign-in, the earlier requests are still queued and the new sign-in answers them
  // too.
  state_->waitingForSignIn.push_back(std::move(done));
  if (running) return;
  std::weak_ptr<State> weak = state_;
  BannerForShow().Show("Signing in…", kSignInSeconds, [weak] {
    if (auto state = weak.lock()) FinishSignIn(*state);
  });
}

void LocalGameServices::FinishSignIn(State& state) {
  state.signedIn = !platform::GameServices::LocalSignInFails();
  if (GameServicesBanner* banner = state.banner.Get()) banner->Show(state.signedIn ? "Signed in" : "Sign-in failed");
  // Moved out before the calls: after a failed sign-in a callback may call Authenticate again,
  // which then finds an empty queue and starts a new sign-in instead of growing the vector being
  // looped over.
  std::vector<platform::GameServicesDone> waiting = std::move(state.waitingForSignIn);
  state.waitingForSignIn.clear();
  for (platform::GameServicesDone& done : waiting) done(state.signedIn);
}

bool LocalGameServices::IsAuthenticated() const { return state_->signedIn; }

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) {
  if (!state_->signedIn || !GameServicesCatalogue::Contains(GameServicesCatalogue::Leaderboards(), leaderboardId)) {
    done(false);
    return;
  }
  // A score that is no new best still counts as a successful report, so the store's result is not
  // passed on.
  state_->store->SubmitScore(leaderboardId, score);
  done(true);
}

void LocalGameServices::ReportProgress(const std::string& achievementId, double progress, platform::GameServicesDone done) {
  const auto achievements = GameServicesCatalogue::Achievements();
  if (!state_->signedIn || !GameServicesCatalogue::Contains(achievements, achievementId)) {
    done(false);
    return;
  }
  // True only on the step to 100: reports of 60, 100 and 100 give false, true and false, so the
  // banner shows once.
  if (state_->store->ReportProgress(achievementId, progress)) {
    for (const GameServicesEntry& entry : achievements)
      if (entry.id.Value() == achievementId) BannerForShow().Show("Achievement unlocked: " + std::string(entry.title));
  }
  done(true);
}

void LocalGameServices::ShowLeaderboardUI() {
  std::weak_ptr<State> weak = state_;
  // The page keeps this function from its first making and can outlive the provider; filling then
  // adds no rows.
  GameServicesScreen::MadeOnce(state_->leaderboards, "Leaderboards", "LEADERBOARDS", [weak](platform::GameObject& rows) {
    if (auto state = weak.lock()) GameServicesPages::Leaderboards(rows, *state->store);
  }).Open();
}

void LocalGameServices::ShowAchievementsUI() {
  std::weak_ptr<State> weak = state_;
  GameServicesScreen::MadeOnce(state_->achievements, "Achievements", "ACHIEVEMENTS", [weak](platform::GameObject& rows) {
    if (auto state = weak.lock()) GameServicesPages::Achievements(rows, *state->store);
  }).Open();
}

GameServicesBanner& LocalGameServices::BannerForShow() {
  if (GameServicesBanner* banner = state_->banner.Get()) return *banner;
  // The persistent scene is live, so the banner comes to life (and builds itself) at once.
  platform::GameObject& object =
      platform::Engine::Current().scenes().PersistentScene().CreateObject("Game Services Banner");
  auto& banner = object.AddComponent<GameServicesBanner>();
  state_->banner = &banner;
  return banner;
}
