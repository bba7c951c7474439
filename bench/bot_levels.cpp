// How the built-in bot fares on levels of the shipped table. For each level and each seed the
// real game runs headless in this process, on a scratch preference store opened at that level,
// from the main menu until the first game ends with a pass or a final loss (a revived game is
// one attempt), and the figures per level are printed: passes out of the seeds, the median game
// seconds of the passes and, for the losses, the median share of the target reached; then what
// the player saw of the viruses: the latest first virus on screen after PLAY, and the median and
// the worst of each game's longest stretch with no virus on screen.
// Levels run side by side in up to `--jobs` child processes. Last, the rules of the curve are
// checked on the levels asked for: the first three passed at least 95% of the time, no fall of
// more than 15 points in the pass rate from one level to the next, the last level passed 25-50%
// of the time, no median time to pass more than 1.5x the level before's; a broken rule makes
// the exit status 1.
// Usage: bot_levels [--seeds N] [--jobs N] LEVEL...   (levels 1-based; 20 seeds, 1 job by default)
//   build/release/bench/bot_levels --seeds 20 --jobs 4 $(seq 1 20)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/virus_watch.h"
#include "data/level_table_file.h"
#include "data/pref_keys.h"
#include "data/scene_names.h"
#include "platform/outside/ads.h"
#include "platform/storage/asset_dir.h"
#include "platform/interface/audio.h"
#include "platform/interface/device.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/random.h"
#include "scenes/scene_list.h"
#include "scratch_store.h"
#include "services/config_values.h"
#include "shipped_data.h"

namespace {

// The game's own headless frame time.
constexpr double kFrame = 1.0 / 60.0;
// A game that has neither passed nor been lost after this much time has a stuck bot: it is
// counted apart instead of waited for.
constexpr double kGiveUpSeconds = 1800;

enum class Result { Passed, Lost, Unfinished };

struct Attempt {
  Result result = Result::Unfinished;
  double seconds = 0;  // game seconds from the play button, as the bot counts them
  float points = 0;    // the score of a lost game
  double firstInView = 0;   // game seconds from PLAY to the first virus on screen
  double longestEmpty = 0;  // the longest stretch of running game with none on screen
};

// The process-wide state a game leaves behind, put back as a fresh start of the program has it.
void ForgetProcessState() {
  platform::Ads::Install(nullptr);
  platform::Ads::SetClientSideCallbacks(false);
  platform::Audio::SetPaused(false);
  platform::Device::SetScreenNeverSleeps(false);
}

// The bot's line for a finished game, if `text` is one.
std::optional<Attempt> ReadBotLine(const std::string& text) {
  int level = 0;
  Attempt attempt;
  if (std::sscanf(text.c_str(), "bot: level %d passed in %lf s", &level, &attempt.seconds) == 2) {
    attempt.result = Result::Passed;
    return attempt;
  }
  if (std::sscanf(text.c_str(), "bot: level %d lost with %f points after %lf s", &level, &attempt.points,
                  &attempt.seconds) == 3) {
    attempt.result = Result::Lost;
    return attempt;
  }
  return std::nullopt;
}

Attempt PlayOnce(const ShippedData& data, int levelIndex, uint64_t seed) {
  Attempt attempt;
  {
    ScratchStore store("bot-levels-" + std::to_string(seed));
    platform::Prefs::SetInt(pref_keys::kCurrentLevel, levelIndex);
    platform::Random::Seed(seed);
    platform::Engine engine;
    RegisterGameScenes(engine.scenes(), data.levels, data.tuning);
    engine.scenes().LoadScene(kBootSceneName);
    Bot bot(engine);
    VirusWatch watch(engine);
    std::size_t cursor = 0;
    const auto frames = static_cast<long long>(kGiveUpSeconds / kFrame);
    for (long long frame = 0; frame < frames && attempt.result == Result::Unfinished; ++frame) {
      bot.BeforeFrame();
      engine.RunFrame(kFrame);
      watch.AfterFrame();
      for (const platform::LogLine& line : platform::Log::LinesSince(cursor))
        if (auto finished = ReadBotLine(line.text); finished && attempt.result == Result::Unfinished)
          attempt = *finished;
    }
    if (attempt.result == Result::Unfinished) attempt.seconds = kGiveUpSeconds;
    attempt.firstInView = watch.FirstInView().value_or(attempt.seconds);
    attempt.longestEmpty = watch.LongestEmpty();
  }
  ForgetProcessState();
  platform::Log::Clear();
  return attempt;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// What the rules read of a level; sent from the child that played it as raw bytes.
struct LevelFigures {
  int level = 0;
  int seeds = 0;
  int passes = 0;
  double medianPassSeconds = 0;
  char line[400] = {};
};

LevelFigures PlayLevel(const ShippedData& data, int level, int seeds) {
  const int target = (*data.levels)[static_cast<std::size_t>(level - 1)].data.totalPointsAchieve;
  std::vector<double> passSeconds;
  std::vector<double> lossShares;
  std::vector<double> empties;
  double latestFirst = 0;
  int unfinished = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    const Attempt attempt = PlayOnce(data, level - 1, static_cast<uint64_t>(seed));
    if (attempt.result == Result::Passed) passSeconds.push_back(attempt.seconds);
    if (attempt.result == Result::Lost) lossShares.push_back(attempt.points / static_cast<double>(target));
    if (attempt.result == Result::Unfinished) ++unfinished;
    empties.push_back(attempt.longestEmpty);
    latestFirst = std::max(latestFirst, attempt.firstInView);
  }
  LevelFigures figures{level, seeds, static_cast<int>(passSeconds.size()), Median(passSeconds), {}};
  auto append = [&](auto... args) {
    char part[256];
    std::snprintf(part, sizeof part, args...);
    std::strncat(figures.line, part, sizeof figures.line - std::strlen(figures.line) - 1);
  };
  append("level %2d: passed %2zu / %d", level, passSeconds.size(), seeds);
  if (!passSeconds.empty()) append(", median %6.1f game s to pass", Median(passSeconds));
  if (!lossShares.empty()) append("; %zu lost at a median %3.0f%% of the target", lossShares.size(), 100 * Median(lossShares));
  if (unfinished > 0) append("; %d unfinished after %.0f s", unfinished, kGiveUpSeconds);
  append("; first virus on screen by %.1f s, none on screen for at most %.1f s (median) / %.1f s (worst)", latestFirst,
         Median(empties), *std::max_element(empties.begin(), empties.end()));
  return figures;
}

// One level in a child process; its figures come back through a pipe.
struct Worker {
  pid_t pid = -1;
  int readFd = -1;
  int level = 0;
};

Worker StartWorker(const ShippedData& data, int level, int seeds) {
  int fds[2];
  if (pipe(fds) != 0) std::exit(1);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const LevelFigures figures = PlayLevel(data, level, seeds);
    const bool sent = write(fds[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  return {pid, fds[0], level};
}

LevelFigures FinishWorker(const Worker& worker) {
  LevelFigures figures;
  const bool readAll = read(worker.readFd, &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures);
  close(worker.readFd);
  int status = 0;
  waitpid(worker.pid, &status, 0);
  if (!readAll || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bot_levels: the run of level %d failed\n", worker.level);
    std::exit(1);
  }
  return figures;
}

// Every level asked for, `jobs` at a time, printed in the order asked as each is known.
std::vector<LevelFigures> PlayLevels(const ShippedData& data, const std::vector<int>& levels, int seeds, int jobs) {
  std::vector<LevelFigures> done(levels.size());
  std::vector<Worker> running;
  std::size_t next = 0;
  std::size_t printed = 0;
  while (printed < levels.size()) {
    while (next < levels.size() && static_cast<int>(running.size()) < jobs)
      running.push_back(StartWorker(data, levels[next++], seeds));
    // The oldest worker is the next to print.
    const Worker oldest = running.front();
    running.erase(running.begin());
    done[printed] = FinishWorker(oldest);
    std::printf("%s\n", done[printed].line);
    std::fflush(stdout);
    ++printed;
  }
  return done;
}

double Rate(const LevelFigures& figures) { return 100.0 * figures.passes / figures.seeds; }

// Prints each rule that the figures can say something about; false if one is broken.
bool CheckCurve(const std::vector<LevelFigures>& all, int lastLevel) {
  std::map<int, LevelFigures> byLevel;
  for (const LevelFigures& figures : all) byLevel[figures.level] = figures;
  bool kept = true;
  auto rule = [&](bool holds, const std::string& what) {
    std::printf("%s  %s\n", holds ? "ok    " : "BROKEN", what.c_str());
    kept = kept && holds;
  };
  char text[200];
  for (const auto& [level, figures] : byLevel) {
    if (level <= 3) {
      std::snprintf(text, sizeof text, "level %d passed %.0f%% (at least 95%%)", level, Rate(figures));
      rule(Rate(figures) >= 95, text);
    }
    if (level == lastLevel) {
      std::snprintf(text, sizeof text, "level %d passed %.0f%% (25-50%%)", level, Rate(figures));
      rule(Rate(figures) >= 25 && Rate(figures) <= 50, text);
    }
    auto before = byLevel.find(level - 1);
    if (before == byLevel.end()) continue;
    const double fall = Rate(before->second) - Rate(figures);
    std::snprintf(text, sizeof text, "level %d -> %d: pass rate falls %.0f points (at most 15)", level - 1, level, fall);
    rule(fall <= 15, text);
    const double ratio = before->second.passes > 0 && figures.passes > 0
                             ? figures.medianPassSeconds / before->second.medianPassSeconds
                             : 0;
    std::snprintf(text, sizeof text, "level %d -> %d: median time to pass x%.2f (at most 1.5)", level - 1, level, ratio);
    rule(ratio > 0 && ratio <= 1.5, text);
  }
  return kept;
}

struct Request {
  int seeds = 20;
  int jobs = 1;
  std::vector<int> levels;
};

std::optional<Request> ReadArguments(int argc, char** argv, std::size_t levelCount) {
  Request request;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--seeds" && i + 1 < argc) {
      request.seeds = std::atoi(argv[++i]);
      if (request.seeds < 1) return std::nullopt;
      continue;
    }
    if (argument == "--jobs" && i + 1 < argc) {
      request.jobs = std::atoi(argv[++i]);
      if (request.jobs < 1) return std::nullopt;
      continue;
    }
    const int level = std::atoi(argument.c_str());
    if (level < 1 || static_cast<std::size_t>(level) > levelCount) return std::nullopt;
    request.levels.push_back(level);
  }
  if (request.levels.empty()) return std::nullopt;
  return request;
}

}  // namespace

int main(int argc, char** argv) {
  auto data = ShippedData::Load("bot_levels");
  if (!data) return 1;
  auto request = ReadArguments(argc, argv, data->levels->size());
  if (!request) {
    std::fprintf(stderr, "usage: bot_levels [--seeds N] [--jobs N] LEVEL...   (levels 1 to %zu)\n",
                 data->levels->size());
    return 2;
  }
  // The game talks a lot; only the figures belong on the screen. No run reaches for the feed.
  platform::Log::SetEcho(nullptr);
  ConfigValues::Override("feedUrl", "");
  const auto figures = PlayLevels(*data, request->levels, request->seeds, request->jobs);
  return CheckCurve(figures, static_cast<int>(data->levels->size())) ? 0 : 1;
}
