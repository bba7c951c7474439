// Start-up of the game against a bare SDL window with a GL context, both run as fresh processes
// under the same video driver (SDL_VIDEODRIVER=offscreen unless the caller sets one).
//   first frame: process start to the end of a run of one frame (the game's boot scene; the
//     bare window's clear), exit included on both sides;
//   main menu: process start to the line the game logs while the main scene is built (the map
//     draw, a line of digits); that frame is drawn right after. It includes the boot scene's
//     designed 1.5-second wait, so the figure beyond that wait is printed too.
// Usage: startup_time [runs]   (default 5; the median of the runs is reported)
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"
#include "yardstick.h"

namespace {

constexpr double kBootWaitSeconds = 1.5;

bool IsDigits(const std::string& line) {
  return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

double SecondsToExit(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& env) {
  ChildProcess child(program, args, env);
  const ChildEnd end = child.Wait();
  if (end.exitStatus != 0) std::fprintf(stderr, "startup_time: %s ended with status %d\n", program.c_str(), end.exitStatus);
  return end.wallSeconds;
}

double SecondsToMainMenu(const std::vector<std::string>& env) {
  ChildProcess game(PILLSTORM_BINARY, {"--log-stdout"}, env);
  const auto seconds = game.SecondsUntilLine(IsDigits);
  game.Signal(SIGTERM);
  game.Wait();
  if (!seconds) std::fputs("startup_time: the game ended before its main scene was built\n", stderr);
  return seconds.value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "pillstorm-startup-bench";
  std::filesystem::remove_all(dataDir);
  const std::vector<std::string> env = GameEnvironment(dataDir);

  std::vector<double> bareFirst;
  std::vector<double> gameFirst;
  std::vector<double> gameMenu;
  // Interleaved, so a change in machine load falls on both sides alike.
  for (int run = 0; run < runs; ++run) {
    bareFirst.push_back(SecondsToExit(BARE_WINDOW_BINARY, {"--frames", "1"}, env));
    gameFirst.push_back(SecondsToExit(PILLSTORM_BINARY, {"--frames", "1"}, env));
    gameMenu.push_back(SecondsToMainMenu(env));
  }
  const double bare = Median(bareFirst);
  const double first = Median(gameFirst);
  const double menu = Median(gameMenu);
  std::printf("bare window: %s\n", DescribeYardstick(BARE_WINDOW_BINARY, env).c_str());
  std::printf("median of %d runs\n", runs);
  std::printf("bare window, first frame and exit:   %8.3f s\n", bare);
  std::printf("game, first frame and exit:          %8.3f s   %6.2fx the bare window\n", first, first / bare);
  std::printf("game, main scene built:              %8.3f s   %6.2fx the bare window\n", menu, menu / bare);
  std::printf("game, main scene beyond the %.1f s boot wait: %6.3f s   %6.2fx the bare window\n", kBootWaitSeconds,
              menu - kBootWaitSeconds, (menu - kBootWaitSeconds) / bare);
  std::filesystem::remove_all(dataDir);
  return 0;
}
