#pragma once
// What the server knows of the game: the two boards and twelve achievements under the
// identifiers of the game's configuration, and the limits the level table puts on a report.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

enum class BoardKind { HighScore, Kills };

struct BoardInfo {
  std::string id;  // the provider identifier from the configuration
  BoardKind kind;
};

class GameCatalog {
 public:
  // Reads config.json and levels.json from the game's asset folder; throws on a bad file.
  static GameCatalog Load(const std::filesystem::path& assetDir);

  std::optional<int> BoardIndex(const std::string& id) const;
  std::optional<int> AchievementIndex(const std::string& id) const;
  const std::vector<BoardInfo>& Boards() const { return boards; }
  const std::vector<std::string>& Achievements() const { return achievements; }

  // The best score any level can end with: its target minus one, then a bomb awarding every
  // virus present at the most points one virus gives.
  int64_t HighestLevelScore() const { return highestLevelScore; }
  // The most kills the game can add in `seconds`: every virus present at once, then one more per
  // shortest spawn interval.
  int64_t MostKillsIn(double seconds) const;

 private:
  std::vector<BoardInfo> boards;
  std::vector<std::string> achievements;
  int64_t highestLevelScore = 0;
  int64_t mostVirusesAtOnce = 0;
  double shortestSpawnSeconds = 1;
};
