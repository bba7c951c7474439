// CPU that a screen costs while it is shown, against the bare window (bench/bare_window: clears
// and presents at the same size and pace) measured in the same run. Each screen runs in a fresh
// child process: the shipped game in a real window (or SDL's offscreen driver when no display is
// named), brought to the screen by play-script commands as fast as it draws, then left running
// in real time at the game's 60 fps cap, exactly as the game's own window loop runs it. The
// parent reads the child's user + system CPU from the kernel (every thread: the GL driver's too)
// when the screen is up and again SECONDS later. The machine's load average is printed beside,
// since a shared machine moves every figure.
// Usage: screen_cpu [SECONDS [SCREEN...]]   (default 5 s of every screen; names as printed)
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "app/script_parser.h"
#include "app/script_runner.h"
#include "child_process.h"
#include "data/scene_names.h"
#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/windowed_loop.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "scenes/scene_list.h"
#include "scratch_store.h"
#include "shipped_data.h"
#include "yardstick.h"

namespace {

constexpr const char* kReadyLine = "screen up";
constexpr double kSettleSeconds = 1.0;  // the first frames of a screen draw what is new on it

struct Screen {
  const char* name;
  const char* script;  // from start-up to the screen, in frames of 1/60 s
};

// Nothing leaves the machine: the network is off and the feed points at a closed local port.
constexpr const char* kOffline = "network off\nfeed http://127.0.0.1:9/feed?output=tsv\n";

// The revive offer counts down for 10 game seconds and the stand-in video plays for 5 real
// seconds and lingers 3 more: measured for longer than about 5 s, they are gone.
#define PLAY "wait 2 seconds\npress PlayButton\n"
#define LOST PLAY "wait until panel Revive Offer 60\n"
#define PASSED PLAY "bot on\nwait until panel Level Passed Panel 120\nwait 30 frames\n"
const Screen kScreens[] = {
    {"main menu", "wait 2 seconds\n"},
    // The bot plays on in real time: a level of it is longer than any measure.
    {"bot play", PLAY "bot on\nwait 3 seconds\n"},
    {"pause panel", PLAY "wait 2 seconds\npress PauseButton\nwait 10 frames\n"},
    {"leaderboard", "wait 2 seconds\npress LeaderboardButton\nwait 30 frames\n"},
    {"achievements", "wait 2 seconds\npress AchievementsButton\nwait 30 frames\n"},
    {"revive offer", LOST "wait 10 frames\n"},
    {"revive video", LOST "press WatchVideoButton\nwait 10 frames\n"},
    {"game over", LOST "wait until panel Game Over Panel 30\nwait 30 frames\n"},
    {"level passed", PASSED},
    {"rate-us popup", "pref set RateUs int 1\n" PASSED},
};
#undef PASSED
#undef LOST
#undef PLAY

// Child: the game brought to one screen, then shown in real time until it is ended.
int ShowScreen(const Screen& screen) {
  auto data = ShippedData::Load("screen_cpu");
  if (!data) return 1;
  auto commands = script::ScriptParser::Parse(std::string(kOffline) + screen.script);
  if (auto* failure = std::get_if<script::Failure>(&commands)) {
    std::fprintf(stderr, "screen_cpu: line %d of the %s script: %s\n", failure->line, screen.name,
                 failure->message.c_str());
    return 1;
  }
  ScratchStore store("screen-cpu");
  platform::Log::SetEcho(nullptr);
  auto created = platform::SdlBackend::Create({});
  if (auto* error = std::get_if<std::string>(&created)) {
    std::fprintf(stderr, "screen_cpu: %s\n", error->c_str());
    return 1;
  }
  auto backend = std::move(std::get<std::unique_ptr<platform::SdlBackend>>(created));
  platform::SdlBackend& window = *backend;
  platform::Engine engine(std::move(backend));
  RegisterGameScenes(engine.scenes(), data->levels, data->tuning);
  engine.scenes().LoadScene(kBootSceneName);
  script::ScriptRunner runner(engine, 1.0 / 60, std::cout);
  if (auto failure = runner.Run(std::get<std::vector<script::Command>>(commands))) {
    std::fprintf(stderr, "screen_cpu: the %s script stopped at line %d: %s\n", screen.name, failure->line,
                 failure->message.c_str());
    return 1;
  }
  std::printf("%s\n", kReadyLine);
  std::fflush(stdout);
  return platform::RunWindowed(engine, window, {});
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

struct Measured {
  double cpuSeconds = 0;
  std::string load;
  bool ok = false;
};

// CPU seconds of `seconds` of a child's life from the line that says it is ready.
Measured MeasureChild(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, const std::string& readyLine, double seconds) {
  ChildProcess child(program, args, env);
  Measured measured;
  if (child.SecondsUntilLine([&](const std::string& line) { return line == readyLine; })) {
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const auto before = child.CpuSecondsSoFar();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = child.CpuSecondsSoFar();
    measured.load = LoadAverage();
    measured.ok = before && after;
    if (measured.ok) measured.cpuSeconds = *after - *before;
  }
  // Measured: SDL would take a SIGTERM for a quit event, which the bare window never reads.
  child.Signal(SIGKILL);
  child.Wait();
  if (!measured.ok) std::fprintf(stderr, "screen_cpu: %s ended before it was measured\n", program.c_str());
  return measured;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--screen") == 0) {
    for (const Screen& screen : kScreens)
      if (screen.name == std::string(argv[2])) return ShowScreen(screen);
    std::fprintf(stderr, "screen_cpu: no screen named %s\n", argv[2]);
    return 2;
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  if (seconds <= 0) {
    std::fputs("usage: screen_cpu [SECONDS [SCREEN...]]\n", stderr);
    return 2;
  }
  const std::vector<std::string> chosen(argv + std::min(argc, 2), argv + argc);
  const auto measured = [&](const Screen& screen) {
    return chosen.empty() || std::find(chosen.begin(), chosen.end(), screen.name) != chosen.end();
  };
  const std::filesystem::path dataDir = std::filesystem::temp_directory_path() / "pillstorm-screen-bench";
  const std::vector<std::string> env = GameEnvironment(dataDir);
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  std::printf("%.1f s of each screen, video driver %s; CPU is user + system of every thread\n", seconds,
              driver != nullptr ? driver : "offscreen");
  std::printf("bare window: %s\n", DescribeYardstick(BARE_WINDOW_BINARY, env).c_str());
  const Measured bare =
      MeasureChild(BARE_WINDOW_BINARY, {"--frames", "1000000000"}, env, "first frame", seconds);
  if (!bare.ok) return 1;
  std::printf("%-13s %6.3f CPU s   %6.1f%% of a core              load %s\n", "bare window", bare.cpuSeconds,
              100 * bare.cpuSeconds / seconds, bare.load.c_str());
  int status = 0;
  for (const Screen& screen : kScreens) {
    if (!measured(screen)) continue;
    const Measured game = MeasureChild("/proc/self/exe", {"--screen", screen.name}, env, kReadyLine, seconds);
    if (!game.ok) {
      status = 1;
      continue;
    }
    std::printf("%-13s %6.3f CPU s   %6.1f%% of a core   %6.2fx bare   load %s\n", screen.name, game.cpuSeconds,
                100 * game.cpuSeconds / seconds, game.cpuSeconds / bare.cpuSeconds, game.load.c_str());
  }
  std::filesystem::remove_all(dataDir);
  return status;
}
