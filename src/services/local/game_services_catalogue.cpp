/*
 * Supplies the fixed tables behind the local leaderboard and achievement pages and tells whether
 * an identifier belongs to one of them. Entries hold keys rather than configured values, so the
 * tables are compile-time constants and Contains resolves the keys as it searches. The kill
 * thresholds that count are in the leaderboard service; the descriptions here only repeat them for
 * the player.
 */
#include "services/local/game_services_catalogue.h"

#include <algorithm>
#include <array>

namespace {

// The pages list entries in table order, top to bottom.
constexpr std::array kLeaderboards = {
    GameServicesEntry{GPGSIds::leaderboard_high_score, "High Score", "Best score of a passed level"},
    GameServicesEntry{GPGSIds::leaderboard_highest_kill, "Highest Kill", "Viruses killed, all games together"},
};

// The array's size is deduced, and the page's "of 12 unlocked" follows it. A changed threshold
// needs its description changed too: "Kill 1,000 small viruses" stands for the 1000 in the
// service's table.
constexpr std::array kAchievements = {
    GameServicesEntry{GPGSIds::achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus,
                      "Virus Ate My Hot Girlfriend I", "Kill 100 small viruses"},
    GameServicesEntry{GPGSIds::achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus,
                      "Virus Ate My Hot Girlfriend II", "Kill 1,000 small viruses"},
    GameServicesEntry{GPGSIds::achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus,
                      "Virus Ate My Hot Girlfriend III", "Kill 5,000 small viruses"},
    GameServicesEntry{GPGSIds::achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus,
                      "Virus Ate My Hot Girlfriend IV", "Kill 10,000 small viruses"},
    GameServicesEntry{GPGSIds::achievement_overlord__kill_100_big_virus, "Overlord", "Kill 100 big viruses"},
    GameServicesEntry{GPGSIds::achievement_prevent_like_a_boss_1__kill_500_virus, "Prevent Like a Boss I",
                      "Kill 500 big viruses"},
    GameServicesEntry{GPGSIds::achievement_prevent_like_a_boss_2__kill_2000_virus, "Prevent Like a Boss II",
                      "Kill 2,000 big viruses"},
    GameServicesEntry{GPGSIds::achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch,
                      "World Doesn't End Today I", "Kill 50 viruses in a row without a touch"},
    GameServicesEntry{GPGSIds::achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch,
                      "World Doesn't End Today II", "Kill 100 viruses in a row without a touch"},
    GameServicesEntry{GPGSIds::achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch,
                      "World Doesn't End Today III", "Kill 200 viruses in a row without a touch"},
    GameServicesEntry{GPGSIds::achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch,
                      "World Doesn't End Today IV", "Kill 500 viruses in a row without a touch"},
    GameServicesEntry{GPGSIds::achievement_virus_dictator__kill_50000_virus, "Virus Dictator", "Kill 50,000 viruses"},
};

}  // namespace

// The span points at a static array, so it stays valid for the whole run and copies nothing.
std::span<const GameServicesEntry> GameServicesCatalogue::Leaderboards() { return kLeaderboards; }

std::span<const GameServicesEntry> GameServicesCatalogue::Achievements() { return kAchievements; }

bool GameServicesCatalogue::Contains(std::span<const GameServicesEntry> entries, const std::string& id) {
  // Without this, an entry whose configured value is empty would match an empty id.
  if (id.empty()) return false;
  // Compares configured values, not keys, and stops at the first match; an empty span gives false.
  return std::any_of(entries.begin(), entries.end(), [&id](const GameServicesEntry& entry) { return entry.id.Value() == id; });
}
