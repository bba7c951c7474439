#pragma once
// Where saved data lives.
// Offers: the data directory chosen by the command-line flag, else PILLSTORM_DATA_DIR, else
// $XDG_DATA_HOME/pillstorm, else ~/.local/share/pillstorm; and a check that it can be created
// and written. Also the state directory, where logs go: $XDG_STATE_HOME/pillstorm, else
// ~/.local/state/pillstorm.
// Limits: the game never writes outside this directory.
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class DataDir {
 public:
  // flagValue: the --data-dir value when given.
  static std::filesystem::path Resolve(const std::optional<std::string>& flagValue);
  static std::filesystem::path ResolveState();
  // Creates the directory (and parents) and proves it writable. Returns an error line naming the
  // directory when that fails, nothing when it is usable.
  static std::optional<std::string> Prepare(const std::filesystem::path& dir);
};

}  // namespace platform
