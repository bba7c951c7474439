// Size of the installed game: `cmake --install` of this build into a fresh prefix, once as
// built and once stripped, with the program's and the assets' shares of the total.
// Usage: install_size
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

namespace fs = std::filesystem;

// Sizes in bytes. Total covers everything under the prefix, so program and assets need not add up
// to it.
struct Installed {
  std::uintmax_t total = 0;
  std::uintmax_t program = 0;
  std::uintmax_t assets = 0;
};

// Adds up file lengths, not disk blocks, through all subfolders. A folder that does not exist
// counts as 0.
std::uintmax_t BytesUnder(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  std::error_code ec;
  if (!fs::exists(folder, ec)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// Clears the prefix before installing, so leftovers cannot inflate the figures, and again after
// measuring. Wait returns only once cmake has ended, so the sizes are read after the copying is
// over.
Installed Install(const fs::path& prefix, bool strip) {
  fs::remove_all(prefix);
  std::vector<std::string> args = {"--install", PILLSTORM_BUILD_DIR, "--prefix", prefix.string()};
  if (strip) args.emplace_back("--strip");
  ChildProcess cmake(CMAKE_COMMAND, args, {});
  if (cmake.Wait().exitStatus != 0) std::fprintf(stderr, "install_size: cmake --install failed\n");
  Installed installed;
  installed.total = BytesUnder(prefix);
  installed.program = BytesUnder(prefix / "bin");
  installed.assets = BytesUnder(prefix / "share" / "pillstorm" / "assets");
  fs::remove_all(prefix);
  return installed;
}

double MiB(std::uintmax_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// A fraction from 0 to 1 when `part` lies within `whole`: 3 of 12 gives 0.25, which Print shows as
// 25.0%. An empty whole gives 0 instead of dividing by zero.
double Share(std::uintmax_t part, std::uintmax_t whole) {
  return whole == 0 ? 0 : static_cast<double>(part) / static_cast<double>(whole);
}

void Print(const char* name, const Installed& installed) {
  std::printf("%-9s total %7.2f MiB  program %7.2f MiB (%4.1f%%)  assets %6.2f MiB (%4.1f%%)\n", name,
              MiB(installed.total), MiB(installed.program), 100 * Share(installed.program, installed.total),
              MiB(installed.assets), 100 * Share(installed.assets, installed.total));
}

}  // namespace

// Both installs can share one prefix because each removes it before returning. In the last line,
// 0.800 would mean that stripping saves a fifth of the installed size.
int main() {
  const fs::path prefix = fs::temp_directory_path() / "pillstorm-install-bench";
  const Installed built = Install(prefix, false);
  const Installed stripped = Install(prefix, true);
  Print("as built", built);
  Print("stripped", stripped);
  std::printf("stripped / as built: %.3f\n", Share(stripped.total, built.total));
  return 0;
}
