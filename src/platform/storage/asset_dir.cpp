/*
 * Lists candidate folders without checking that they exist, and leaves it to the lookup to probe
 * them in turn.
 */
#include "platform/storage/asset_dir.h"

#include <cstdlib>
#include <system_error>

namespace platform {

std::vector<std::filesystem::path> AssetDir::Folders() {
  std::vector<std::filesystem::path> folders;
  if (const char* assets = std::getenv("PILLSTORM_ASSET_DIR")) folders.emplace_back(assets);
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without a readable link, only the folder from the environment, if set, is left.
  if (!error) {
    // For /opt/game/bin/pillstorm: /opt/game/bin/assets, /opt/game/assets,
    // /opt/game/share/pillstorm/assets.
    const std::filesystem::path bin = program.parent_path();
    folders.push_back(bin / "assets");
    folders.push_back(bin.parent_path() / "assets");
    folders.push_back(bin.parent_path() / "share" / "pillstorm" / "assets");
  }
  return folders;
}

std::optional<std::filesystem::path> AssetDir::Find(std::string_view fileName) {
  for (const std::filesystem::path& folder : Folders()) {
    std::error_code error;
    std::filesystem::path path = folder / fileName;
    // With an error code, a missing folder is a plain no-match instead of an exception.
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return std::nullopt;
}

}  // namespace platform
