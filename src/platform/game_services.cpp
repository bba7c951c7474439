#include "platform/game_services.h"

#include <utility>

namespace platform {
namespace {

// Calls done(false) before the call returns, so a caller waiting for an answer gets one, but must
// be ready for it to arrive inside its own call.
class NullGameServices : public GameServicesProvider {
 public:
  void Activate() override {}
  void Authenticate(GameServicesDone done) override { done(false); }
  bool IsAuthenticated() const override { return false; }
  void ReportScore(int64_t, const std::string&, GameServicesDone done) override { done(false); }
  void ReportProgress(const std::string&, double, GameServicesDone done) override { done(false); }
  void ShowLeaderboardUI() override {}
  void ShowAchievementsUI() override {}
};

struct GameServicesState {
  std::unique_ptr<GameServicesProvider> provider = std::make_unique<NullGameServices>();
  bool installed = false;
  bool localSignInFails = false;
};

// Process-wide, as the game-services SDK it stands for is: one per application, outliving every
// scene and engine, like the long-lived service that uses it.
GameServicesState& State() {
  static GameServicesState state;
  return state;
}

}  // namespace

void GameServices::Install(std::unique_ptr<GameServicesProvider> provider) {
  GameServicesState& state = State();
  // Must be read before the move below, which leaves the argument null.
  state.installed = provider != nullptr;
  // The previous provider is destroyed here, so a reference obtained earlier from Current must not
  // be used after Install.
  state.provider = provider ? std::move(provider) : std::make_unique<NullGameServices>();
}

bool GameServices::HasProvider() { return State().installed; }

GameServicesProvider& GameServices::Current() { return *State().provider; }

void GameServices::Activate() { Current().Activate(); }

void GameServices::Authenticate(GameServicesDone done) { Current().Authenticate(std::move(done)); }

bool GameServices::IsAuthenticated() { return Current().IsAuthenticated(); }

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, GameServicesDone done) {
  Current().ReportScore(score, leaderboardId, std::move(done));
}

void GameServices::ReportProgress(const std::string& achievementId, double progress, GameServicesDone done) {
  Current().ReportProgress(achievementId, progress, std::move(done));
}

void GameServices::ShowLeaderboardUI() { Current().ShowLeaderboardUI(); }

void GameServices::ShowAchievementsUI() { Current().ShowAchievementsUI(); }

void GameServices::SetLocalSignInFails(bool fails) { State().localSignInFails = fails; }

bool GameServices::LocalSignInFails() { return State().localSignInFails; }

}  // namespace platform
