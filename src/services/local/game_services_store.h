#pragma once
// The local game-services provider's record on this device: the best score of each leaderboard
// and the progress of each achievement, in an SQLite file of its own beside the preferences.
// Offers: best-only scores (a lower or equal score changes nothing) and progress that only grows,
// capped at 100 (complete); the reports still owed to an online provider, in the order they were
// made, each under the id the game made for it; each change is committed before the call
// returns, so a killed game loses none, and reads come from memory. A damaged or foreign file is moved aside and a fresh record made, as the preferences'
// store does. When the file cannot be opened or written (no room, no folder) that is logged once,
// the record waits in memory and is saved with the next change that can be, or at the end.
// Relies on: SQLite 3, the log sink.
// Limits: main thread only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A report the online provider has not had acknowledged yet.
struct PendingReport {
  enum class Kind { Score, Progress };
  std::string reportId;
  Kind kind = Kind::Score;
  std::string target;  // the leaderboard's or the achievement's id
  double value = 0;
};

class GameServicesStore {
 public:
  static constexpr double kComplete = 100;

  // No file: memory only.
  explicit GameServicesStore(const std::optional<std::filesystem::path>& file);
  ~GameServicesStore();
  GameServicesStore(const GameServicesStore&) = delete;
  GameServicesStore& operator=(const GameServicesStore&) = delete;

  // True when `score` became the best of the leaderboard.
  bool SubmitScore(const std::string& leaderboardId, int64_t score);
  std::optional<int64_t> BestScore(const std::string& leaderboardId) const;
  // True when this report completed the achievement, which it was not before.
  bool ReportProgress(const std::string& achievementId, double progress);
  double Progress(const std::string& achievementId) const;
  bool IsUnlocked(const std::string& achievementId) const;
  // Why the record cannot be saved now, while it cannot (the menu's notice says it).
  const std::optional<std::string>& SavingProblem() const;

  void AddPending(const PendingReport& report);
  // Oldest first.
  const std::vector<PendingReport>& Pending() const;
  void RemovePending(const std::string& reportId);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

