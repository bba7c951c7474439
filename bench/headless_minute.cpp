// CPU seconds the game takes to simulate one minute of game time headless, against the same
// run for a single frame (start-up and shut-down alone), so that the ratio says how many game
// seconds one CPU second simulates. Arguments after the first are passed to the game (a
// scripted run, once there is one).
// Usage: headless_minute [runs [game arguments...]]   (default 3 runs; medians reported)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace {

constexpr double kGameSeconds = 60;

double CpuSeconds(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  ChildProcess game(PILLSTORM_BINARY, args, env);
  const ChildEnd end = game.Wait();
  if (end.exitStatus != 0) std::fprintf(stderr, "headless_minute: the game ended with status %d\n", end.exitStatus);
  return end.cpuSeconds;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const std::vector<std::string> extra(argv + std::min(argc, 2), argv + argc);
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "pillstorm-headless-bench";
  std::filesystem::remove_all(dataDir);
  const std::vector<std::string> env = GameEnvironment(dataDir);

  std::vector<std::string> minute = {"--headless", "--seed", "1", "--seconds", "60"};
  std::vector<std::string> oneFrame = {"--headless", "--seed", "1", "--frames", "1"};
  minute.insert(minute.end(), extra.begin(), extra.end());
  oneFrame.insert(oneFrame.end(), extra.begin(), extra.end());
  std::vector<double> minuteCpu;
  std::vector<double> frameCpu;
  for (int run = 0; run < runs; ++run) {
    minuteCpu.push_back(CpuSeconds(minute, env));
    frameCpu.push_back(CpuSeconds(oneFrame, env));
  }
  const double total = Median(minuteCpu);
  const double fixed = Median(frameCpu);
  const double simulation = total - fixed;
  std::printf("median of %d runs\n", runs);
  std::printf("one frame (start-up, shut-down):  %7.3f CPU s\n", fixed);
  std::printf("60 s of game time:                %7.3f CPU s\n", total);
  std::printf("the 60 s alone:                   %7.3f CPU s  = %7.3f CPU ms per game s, %7.1f game s per CPU s\n",
              simulation, 1000 * simulation / kGameSeconds, kGameSeconds / simulation);
  std::filesystem::remove_all(dataDir);
  return 0;
}
