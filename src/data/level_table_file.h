#pragma once
// Reads the level table from its data file. Every record must carry all 41 fields with the right
// types and values the game can use; the first problem stops the load with one line naming the
// file, the record and the field.
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "data/level_data.h"

struct LevelRecord {
  Level_Data data;                      // `virus` is left empty: the scene resolves the names
  std::vector<std::string> virusNames;  // template names, each one of the ten kinds
};

class LevelTableFile {
 public:
  // The ten virus kinds a record's `virus` list may name.
  static const std::vector<std::string>& VirusKinds();
  static std::vector<LevelRecord> Load(const std::filesystem::path& file);
  // `fileName` only labels the error lines.
  static std::vector<LevelRecord> Parse(const std::string& text, const std::string& fileName);
};
