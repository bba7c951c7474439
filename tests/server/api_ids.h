#pragma once
// The identifiers of the game's configuration the tests call with.
inline constexpr const char* kScoreBoard = "CgkIPZ56Z4saVwEAIQDQ";  // leaderboard_high_score
inline constexpr const char* kKillBoard = "CgkIiYXqIsCVMEEAIQDQ";   // leaderboard_highest_kill
inline constexpr const char* kFirstAchievement = "CgkIQ3_8p76TGqEAIQCQ";
inline constexpr const char* kLastAchievement = "CgkIKHDXMGnP8rEAIQIQ";
// The best a level can end with: level 20's target 2340 - 1, then 7 viruses at 40 points.
inline constexpr int kHighestLevelScore = 2619;

inline std::string ScorePath(const char* board) { return std::string("/v1/leaderboards/") + board + "/scores"; }
inline std::string ProgressPath(const char* achievement) { return std::string("/v1/achievements/") + achievement + "/progress"; }
