// Peak resident memory (the kernel's maxrss of the ended child) of the game shown in a window
// for a few seconds, against the bare SDL window running as many frames; and of the headless
// game for the same number of frames, which shows what the renderer and its driver add.
// Usage: memory_peak [frames]   (default 300, five seconds at the 60 fps cap)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "yardstick.h"

namespace {

ChildEnd RunToEnd(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ChildProcess child(program, args, env);
  const ChildEnd end = child.Wait();
  if (end.exitStatus != 0) std::fprintf(stderr, "memory_peak: %s ended with status %d\n", program.c_str(), end.exitStatus);
  return end;
}

double MiB(long kib) { return static_cast<double>(kib) / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  const std::string frames = std::to_string(argc > 1 ? std::max(1, std::atoi(argv[1])) : 300);
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "pillstorm-memory-bench";
  std::filesystem::remove_all(dataDir);
  const std::vector<std::string> env = GameEnvironment(dataDir);

  const ChildEnd bare = RunToEnd(BARE_WINDOW_BINARY, {"--frames", frames}, env);
  const ChildEnd game = RunToEnd(PILLSTORM_BINARY, {"--frames", frames}, env);
  const ChildEnd headless = RunToEnd(PILLSTORM_BINARY, {"--headless", "--frames", frames}, env);
  std::printf("%s frames each; bare window: %s\n", frames.c_str(), DescribeYardstick(BARE_WINDOW_BINARY, env).c_str());
  std::printf("bare window:    peak %8.1f MiB  (%5.1f s)\n", MiB(bare.peakRssKiB), bare.wallSeconds);
  std::printf("game, window:   peak %8.1f MiB  (%5.1f s)  %5.2fx the bare window\n", MiB(game.peakRssKiB),
              game.wallSeconds, static_cast<double>(game.peakRssKiB) / static_cast<double>(bare.peakRssKiB));
  std::printf("game, headless: peak %8.1f MiB  (%5.1f s)  %5.2fx the bare window\n", MiB(headless.peakRssKiB),
              headless.wallSeconds, static_cast<double>(headless.peakRssKiB) / static_cast<double>(bare.peakRssKiB));
  std::filesystem::remove_all(dataDir);
  return 0;
}
