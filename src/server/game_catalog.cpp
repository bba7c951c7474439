#include "server/game_catalog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/data_file.h"
#include "data/level_table_file.h"

namespace {
// The configuration keys of the boards and achievements, in the game's order.
const char* const kBoardKeys[] = {"leaderboard_high_score", "leaderboard_highest_kill"};
const char* const kAchievementKeys[] = {
    "achievement_virus_ate_my_hot_girlfriend_1__kill_100_small_virus",
    "achievement_virus_ate_my_hot_girlfriend_2__kill_1000_small_virus",
    "achievement_virus_ate_my_hot_girlfriend_3__kill_5000_small_virus",
    "achievement_virus_ate_my_hot_girlfriend_4__kill_10000_small_virus",
    "achievement_overlord__kill_100_big_virus",
    "achievement_prevent_like_a_boss_1__kill_500_virus",
    "achievement_prevent_like_a_boss_2__kill_2000_virus",
    "achievement_world_doesnt_end_today_1__kill_consequently_50_virus_without_touch",
    "achievement_world_doesnt_end_today_2__kill_consequently_100_virus_without_touch",
    "achievement_world_doesnt_end_today_3__kill_consequently_200_virus_without_touch",
    "achievement_world_doesnt_end_today_4__kill_consequently_500_virus_without_touch",
    "achievement_virus_dictator__kill_50000_virus",
};

std::string ConfigText(const nlohmann::json& config, const char* key) {
  const auto found = config.find(key);
  if (found == config.end() || !found->is_string() || found->get<std::string>().empty())
    throw std::runtime_error(std::string("config.json: ") + key + " must be a non-empty text");
  return found->get<std::string>();
}

int32_t MostPointsOfOneVirus(const Level_Data& level) {
  return std::max({level.oneBigSilverPoint, level.oneSmallSilverPoint, level.oneBigSkyPoint, level.oneSmallSkyPoint,
                   level.twoBigGreenPoint, level.twoSmallGreenPoint, level.twoBigPinkPoint, level.twoSmallPinkPoint,
                   level.twoBigSkyPoint, level.twoSmallSkyPoint});
}
}  // namespace

GameCatalog GameCatalog::Load(const std::filesystem::path& assetDir) {
  GameCatalog catalog;
  const nlohmann::json config = DataFile::Parse(DataFile::Read(assetDir / "config.json"), "config.json");
  catalog.boards.push_back({ConfigText(config, kBoardKeys[0]), BoardKind::HighScore});
  catalog.boards.push_back({ConfigText(config, kBoardKeys[1]), BoardKind::Kills});
  for (const char* key : kAchievementKeys) catalog.achievements.push_back(ConfigText(config, key));

  const std::vector<LevelRecord> levels = LevelTableFile::Load(assetDir / "levels.json");
  if (levels.empty()) throw std::runtime_error("levels.json: no level");
  catalog.shortestSpawnSeconds = levels.front().data.enemiesGenerateTime;
  for (const LevelRecord& record : levels) {
    const Level_Data& level = record.data;
    const int64_t best = int64_t{level.totalPointsAchieve} - 1 +
                         int64_t{level.generateConcurrentEnemies} * MostPointsOfOneVirus(level);
    catalog.highestLevelScore = std::max(catalog.highestLevelScore, best);
    catalog.mostVirusesAtOnce = std::max<int64_t>(catalog.mostVirusesAtOnce, level.generateConcurrentEnemies);
    catalog.shortestSpawnSeconds = std::min<double>(catalog.shortestSpawnSeconds, level.enemiesGenerateTime);
  }
  return catalog;
}

std::optional<int> GameCatalog::BoardIndex(const std::string& id) const {
  for (size_t i = 0; i < boards.size(); ++i)
    if (boards[i].id == id) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> GameCatalog::AchievementIndex(const std::string& id) const {
  for (size_t i = 0; i < achievements.size(); ++i)
    if (achievements[i] == id) return static_cast<int>(i);
  return std::nullopt;
}

int64_t GameCatalog::MostKillsIn(double seconds) const {
  return mostVirusesAtOnce + static_cast<int64_t>(std::ceil(std::max(0.0, seconds) / shortestSpawnSeconds));
}
