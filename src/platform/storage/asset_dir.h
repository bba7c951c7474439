#pragma once
// Where the game's data files are: $PILLSTORM_ASSET_DIR when set, else assets/ beside the
// program, one folder up (a build tree), or share/pillstorm/assets beside an installed bin/.
// Offers the folders in search order and the first existing file of a name among them.
// Limits: reads the environment and /proc/self/exe on every call; call it at start-up, not per frame.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

class AssetDir {
 public:
  static std::vector<std::filesystem::path> Folders();
  static std::optional<std::filesystem::path> Find(std::string_view fileName);
};

}  // namespace platform
