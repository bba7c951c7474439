// Feeds arbitrary bytes to the level table reader. Whatever the text, the reader must either
// return records the game can use or refuse with one DataFileError line; any other exception,
// a crash or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/level_table_file.h"

namespace {

bool IsOneLine(const char* text) { return std::string(text).find('\n') == std::string::npos; }

// The same rules the loader promises; checked here so a record that slips through is a find.
bool IsUsable(const LevelRecord& level) {
  const Level_Data& data = level.data;
  const auto& kinds = LevelTableFile::VirusKinds();
  const bool knownKinds = std::all_of(level.virusNames.begin(), level.virusNames.end(), [&](const std::string& name) {
    return std::find(kinds.begin(), kinds.end(), name) != kinds.end();
  });
  return data.totalPointsAchieve >= 1 && data.generateConcurrentEnemies >= 1 && data.fireRatePlayer > 0 &&
         data.enemiesGenerateTime > 0 && data.oneBigSilverDamage >= 1 && !level.virusNames.empty() && knownKinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    for (const LevelRecord& level : LevelTableFile::Parse(text, "levels.json")) {
      if (!IsUsable(level)) std::abort();
    }
  } catch (const DataFileError& error) {
    if (!IsOneLine(error.what())) std::abort();
  }
  return 0;
}
