#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/outside/game_services.h"

// A provider whose answers the test decides. Sign-ins wait until the test answers them with
// FinishSignIn; reports answer at once with `reportsSucceed`. Every call is recorded in order,
// one line each: "Activate", "Authenticate", "ReportScore <id> <score>",
// "ReportProgress <id> <progress>", "ShowLeaderboardUI", "ShowAchievementsUI".
class ScriptedGameServices : public platform::GameServicesProvider {
 public:
  // Answers every sign-in that waits; a success leaves the player signed in.
  void FinishSignIn(bool success);
  // The recorded lines that begin with `prefix`.
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  void Activate() override;
  void Authenticate(platform::GameServicesDone done) override;
  bool IsAuthenticated() const override { return signedIn_; }
  void ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) override;
  void ReportProgress(const std::string& achievementId, double progress, platform::GameServicesDone done) override;
  void ShowLeaderboardUI() override;
  void ShowAchievementsUI() override;

  std::vector<std::string> calls;
  bool reportsSucceed = true;

 private:
  bool signedIn_ = false;
  std::vector<platform::GameServicesDone> waiting_;
};
