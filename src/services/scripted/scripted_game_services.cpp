/*
 * Plays a game-services provider from memory: calls are logged as text, sign-in callbacks queue up
 * until FinishSignIn, and report callbacks run before the report returns.
 */
#include "services/scripted/scripted_game_services.h"

#include <sstream>
#include <utility>

void ScriptedGameServices::FinishSignIn(bool success) {
  // Set before the callbacks run, so one that asks IsAuthenticated sees the new answer.
  signedIn_ = success;
  // The list is taken out first: a callback may call Authenticate again, and that request then
  // waits for the next FinishSignIn instead of growing the vector under the loop.
  std::vector<platform::GameServicesDone> waiting = std::move(waiting_);
  waiting_.clear();
  for (platform::GameServicesDone& done : waiting) done(success);
}

std::vector<std::string> ScriptedGameServices::CallsStartingWith(const std::string& prefix) const {
  std::vector<std::string> found;
  for (const std::string& call : calls)
    if (call.starts_with(prefix)) found.push_back(call);
  return found;
}

void ScriptedGameServices::Activate() { calls.push_back("Activate"); }

void ScriptedGameServices::Authenticate(platform::GameServicesDone done) {
  calls.push_back("Authenticate");
  waiting_.push_back(std::move(done));
}

void ScriptedGameServices::ReportScore(int64_t score, const std::string& leaderboardId, platform::GameServicesDone done) {
  calls.push_back("ReportScore " + leaderboardId + " " + std::to_string(score));
  done(reportsSucceed);
}

void ScriptedGameServices::ReportProgress(const std::string& achievementId, double progress,
                                          platform::GameServicesDone done) {
  std::ostringstream line;
  // A stream drops trailing zeros, so a progress of 100.0 is logged as "100", where std::to_string
  // would give "100.000000".
  line << "ReportProgress " << achievementId << " " << progress;
  calls.push_back(line.str());
  done(reportsSucceed);
}

void ScriptedGameServices::ShowLeaderboardUI() { calls.push_back("ShowLeaderboardUI"); }

void ScriptedGameServices::ShowAchievementsUI() { calls.push_back("ShowAchievementsUI"); }
