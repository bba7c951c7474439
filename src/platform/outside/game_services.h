#pragma once
// The game-services SDK as the game sees it: sign-in, leaderboard scores, achievement progress
// and the provider's own leaderboard and achievement screens.
// Offers: the calls of one installed provider. Until one is installed the null provider answers:
// never signed in, every report refused, no screens. Activate makes the installed provider the
// active platform; a provider refuses to sign in before it.
// Also the setting that makes the local provider's sign-in fail, and the record of every score and
// progress report with the provider's answer (tests, the scripted runner).
// Relies on: providers delivering every result on the main thread, from the frame loop or inside
// the call.
// Limits: main thread only; one process-wide provider; one local player.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// Success or failure of a sign-in or a report.
using GameServicesDone = std::function<void(bool success)>;

class GameServicesProvider {
 public:
  virtual ~GameServicesProvider() = default;
  virtual void Activate() = 0;
  virtual void Authenticate(GameServicesDone done) = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void ReportScore(int64_t score, const std::string& leaderboardId, GameServicesDone done) = 0;
  // 100 means complete.
  virtual void ReportProgress(const std::string& achievementId, double progress, GameServicesDone done) = 0;
  virtual void ShowLeaderboardUI() = 0;
  virtual void ShowAchievementsUI() = 0;
};

// One report as the game made it, and the provider's answer once it came.
struct GameServicesReport {
  enum class Kind { Score, Progress };
  Kind kind = Kind::Score;
  std::string id;  // the leaderboard's or the achievement's
  double value = 0;
  std::optional<bool> accepted;
};

class GameServices {
 public:
  // nullptr puts the null provider back.
  static void Install(std::unique_ptr<GameServicesProvider> provider);
  // False while only the null provider is there.
  static bool HasProvider();
  static GameServicesProvider& Current();

  static void Activate();
  static void Authenticate(GameServicesDone done);
  static bool IsAuthenticated();
  static void ReportScore(int64_t score, const std::string& leaderboardId, GameServicesDone done);
  static void ReportProgress(const std::string& achievementId, double progress, GameServicesDone done);
  static void ShowLeaderboardUI();
  static void ShowAchievementsUI();

  static void SetLocalSignInFails(bool fails);
  static bool LocalSignInFails();
  // Oldest first; the oldest go past a long run's worth.
  static const std::deque<GameServicesReport>& Reports();
  static void ForgetReports();
};

}  // namespace platform
