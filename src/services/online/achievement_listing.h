#pragma once
// The player's achievements as the server lists them (docs/services.md, "List the caller's
// achievements"): progress, the moment of completion and the share of all players who completed
// each. Read from the server's JSON; nothing when it is not such a list.
#include <map>
#include <optional>
#include <string>

struct AchievementState {
  double progress = 0;
  std::string completedAt;  // "2027-01-04T05:30:34Z"; empty while not complete
  double completedShare = 0;  // 0 to 1
};

class AchievementListing {
 public:
  static std::optional<AchievementListing> FromJson(const std::string& text);
  // Nothing for an achievement the server did not list.
  std::optional<AchievementState> Of(const std::string& achievementId) const;

 private:
  std::map<std::string, AchievementState, std::less<>> states_;
};
