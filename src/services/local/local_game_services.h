#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/outside/game_services.h"
#include "platform/objects/object.h"
#include "services/local/game_services_banner.h"
#include "services/local/game_services_screen.h"
#include "services/local/game_services_store.h"

// The game services of builds without a provider: the game's own, for the one player of this
// device. Signing in takes a moment (a banner says so) and fails while the platform's local
// sign-in setting says it must; scores and achievements go to the record on this device and
// only count for a signed-in player; the first unlock of an achievement is announced once. Its
// leaderboard and achievement pages are full-screen pages of their own. The banner and the pages
// are made when first needed and kept across scene loads.
class LocalGameServices : public platform::GameServicesProvider {
 public:
  static constexpr float kSignInSeconds = 1;
  // Beside the preferences' store, in the data directory.
  static constexpr const char* kRecordFile = "game_services.sqlite";

  explicit LocalGameServices(std::unique_ptr<GameServicesStore> store);
  // With the record beside the preferences' store, or in memory when there is none.
  static std::unique_ptr<LocalGameServices> ForThisDevice();

  void Activate() override;
  void Authenticate(platform::GameServicesDone done) override;
  bool IsAuthenticated() const override;
  void ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) override;
  void ReportProgress(const std::string& achievementId, double progress, platform::GameServicesDone done) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

  const GameServicesStore& store() const { return *state_->store; }
  // Those of the running engine; nullptr before they are first needed.
  GameServicesBanner* Banner() const { return state_->banner.Get(); }
  GameServicesScreen* LeaderboardsScreen() const { return state_->leaderboards.Get(); }
  GameServicesScreen* AchievementsScreen() const { return state_->achievements.Get(); }

 private:
  // Shared with the banner's pending answer, which may come after the provider is gone.
  struct State {
    std::unique_ptr<GameServicesStore> store;
    bool active = false;
    bool signedIn = false;
    std::vector<platform::GameServicesDone> waitingForSignIn;
    platform::Handle<GameServicesBanner> banner;
    platform::Handle<GameServicesScreen> leaderboards;
    platform::Handle<GameServicesScreen> achievements;
  };

  static void FinishSignIn(State& state);
  GameServicesBanner& BannerForShow();

  std::shared_ptr<State> state_ = std::make_shared<State>();
};
