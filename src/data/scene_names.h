#pragma once
// The scenes as the game loads them. The scene list holds the boot scene at position 0, the main
// scene at 1 and the three arenas at 2, 3 and 4.
inline constexpr const char* kBootSceneName = "Loading";
inline constexpr const char* kMainSceneName = "Main Shooter";
inline constexpr int kFirstArenaPosition = 2;
inline constexpr int kArenaCount = 3;
