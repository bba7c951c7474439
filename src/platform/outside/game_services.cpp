#include "platform/outside/game_services.h"

#include <utility>

namespace platform {
namespace {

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

constexpr std::size_t kKeptReports = 1000;

struct GameServicesState {
  std::unique_ptr<GameServicesProvider> provider = std::make_unique<NullGameServices>();
  bool installed = false;
  bool localSignInFails = false;
  std::deque<GameServicesReport> reports;
  // Counts every report ever made, so an answer finds its report after older ones went.
  uint64_t reportsMade = 0;
};

// Process-wide, as the game-services SDK it stands for is: one per application, outliving every
// scene and engine, like the long-lived service that uses it.
GameServicesState& State() {
  static GameServicesState state;
  return state;
}

// Records the report and hands on a `done` that writes the provider's answer into the record.
GameServicesDone Recorded(GameServicesReport::Kind kind, const std::string& id, double value, GameServicesDone done) {
  GameServicesState& state = State();
  if (state.reports.size() == kKeptReports) state.reports.pop_front();
  state.reports.push_back({kind, id, value, std::nullopt});
  const uint64_t number = state.reportsMade++;
  return [number, done = std::move(done)](bool success) {
    GameServicesState& now = State();
    const uint64_t oldest = now.reportsMade - now.reports.size();
    if (number >= oldest && number < now.reportsMade) now.reports[number - oldest].accepted = success;
    if (done) done(success);
  };
}

}  // namespace

void GameServices::Install(std::unique_ptr<GameServicesProvider> provider) {
  GameServicesState& state = State();
  state.installed = provider != nullptr;
  state.provider = provider ? std::move(provider) : std::make_unique<NullGameServices>();
}

bool GameServices::HasProvider() { return State().installed; }

GameServicesProvider& GameServices::Current() { return *State().provider; }

void GameServices::Activate() { Current().Activate(); }

void GameServices::Authenticate(GameServicesDone done) { Current().Authenticate(std::move(done)); }

bool GameServices::IsAuthenticated() { return Current().IsAuthenticated(); }

void GameServices::ReportScore(int64_t score, const std::string& leaderboardId, GameServicesDone done) {
  Current().ReportScore(score, leaderboardId,
                        Recorded(GameServicesReport::Kind::Score, leaderboardId, static_cast<double>(score), std::move(done)));
}

void GameServices::ReportProgress(const std::string& achievementId, double progress, GameServicesDone done) {
  Current().ReportProgress(achievementId, progress,
                           Recorded(GameServicesReport::Kind::Progress, achievementId, progress, std::move(done)));
}

void GameServices::ShowLeaderboardUI() { Current().ShowLeaderboardUI(); }

void GameServices::ShowAchievementsUI() { Current().ShowAchievementsUI(); }

void GameServices::SetLocalSignInFails(bool fails) { State().localSignInFails = fails; }

bool GameServices::LocalSignInFails() { return State().localSignInFails; }

const std::deque<GameServicesReport>& GameServices::Reports() { return State().reports; }

// Answers still to come for the forgotten reports fall before the oldest kept one and are dropped.
void GameServices::ForgetReports() { State().reports.clear(); }

}  // namespace platform
