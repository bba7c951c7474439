#pragma once
// The shipped level table and tuning, as the game loads them at start-up, for the benchmarks
// that play the real game in their own process. A missing or bad file is one line on stderr.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "data/level_table_file.h"
#include "data/tuning_file.h"
#include "platform/storage/asset_dir.h"

struct ShippedData {
  std::shared_ptr<const std::vector<LevelRecord>> levels;
  std::shared_ptr<const Tuning> tuning;

  static std::optional<ShippedData> Load(const char* program) {
    auto levelsFile = platform::AssetDir::Find("levels.json");
    auto tuningFile = platform::AssetDir::Find("tuning.json");
    if (!levelsFile || !tuningFile) {
      std::fprintf(stderr, "%s: levels.json or tuning.json not found in any assets folder\n", program);
      return std::nullopt;
    }
    try {
      return ShippedData{std::make_shared<const std::vector<LevelRecord>>(LevelTableFile::Load(*levelsFile)),
                         std::make_shared<const Tuning>(Tuning::Load(*tuningFile))};
    } catch (const DataFileError& error) {
      std::fprintf(stderr, "%s: %s\n", program, error.what());
      return std::nullopt;
    }
  }
};
