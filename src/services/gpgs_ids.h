/*
 * Holds one compile-time key for each leaderboard and achievement, but none of the identifier
 * values. Id::Value() resolves a key when a report or lookup needs it, so the constants can be
 * copied into other constexpr tables before any configuration has been read.
 */
#pragma once
#include <string>
#include <string_view>

// The game-services identifiers under the names the provider's console gives them. The values are
// issued by the provider for this game and kept in the configuration, under the same names.
class GPGSIds {
 public:
  // One identifier: the configuration value named `key`, read when it is used.
  struct Id {
    // Does not own its text, so it must point at characters that outlive the Id; the string
    // literals below last for the whole program.
    std::string_view key;
    std::string Value() const;
  };

  // The quoted text, not the constant's name, selects the configuration entry. Renaming a constant
  // has no effect at run time, while editing its text makes it read another entry.
  static constexpr Id leaderboard_high_score{"leaderboard_high_score"};
  static constexpr Id leaderboard_highest_kill{"leaderboard_highest_kill"};
  static constexpr Id achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus{
      "achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus"};
  static constexpr Id achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus{
      "achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus"};
  static constexpr Id achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus{
      "achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus"};
  static constexpr Id achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus{
      "achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus"};
  static constexpr Id achievement_overlord__kill_100_big_virus{"achievement_overlord__kill_100_big_virus"};
  // The name says only "virus", but the leaderboard service tests this one and the next against
  // the big-virus counter.
  static constexpr Id achievement_prevent_like_a_boss_1__kill_500_virus{
      "achievement_prevent_like_a_boss_1__kill_500_virus"};
  static constexpr Id achievement_prevent_like_a_boss_2__kill_2000_virus{
      "achievement_prevent_like_a_boss_2__kill_2000_virus"};
  static constexpr Id achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch{
      "achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch"};
  static constexpr Id achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch{
      "achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch"};
  static constexpr Id achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch{
      "achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch"};
  static constexpr Id achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch{
      "achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch"};
  static constexpr Id achievement_virus_dictator__kill_50000_virus{"achievement_virus_dictator__kill_50000_virus"};
};
