#include "app/game_app.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bot.h"
#include "app/page_menu_buttons.h"
#include "app/script_ad_network.h"
#include "app/script_command.h"
#include "app/script_file.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "app/soak_report.h"
#include "data/level_table_file.h"
#include "data/scene_names.h"
#include "data/tuning_file.h"
#include "platform/storage/asset_dir.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/data_dir_lock.h"
#include "platform/storage/log_file.h"
#include "platform/desktop/message_box.h"
#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/windowed_loop.h"
#include "platform/objects/engine.h"
#include "platform/objects/error_line.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/random.h"
#include "platform/interface/window_placement.h"
#include "scenes/audio_synth.h"
#include "services/local/local_game_services.h"
#include "scenes/procedural_art.h"
#include "scenes/scene_list.h"
#include "services/config_values.h"

namespace {

using Script = std::optional<std::vector<script::Command>>;

constexpr int kWindowIconSize = 64;
constexpr const char* kWindowFile = "window.txt";
constexpr const char* kPrefsFile = "prefs.sqlite";

// Headless both clocks are virtual: each frame is `frameDt` of real time, so runs repeat.
int RunHeadless(platform::Engine& engine, const Options& options) {
  std::optional<Bot> bot;
  if (options.bot) bot.emplace(engine);
  std::optional<SoakReport> soak;
  if (options.soakReport) soak.emplace(engine, *options.soakReport);
  const double frameDt = options.frameDt;
  long long frames = options.frames ? *options.frames : -1;
  if (!options.frames) {
    double seconds = options.seconds ? *options.seconds : 10.0;
    frames = static_cast<long long>(seconds / frameDt + 0.5);
  }
  for (long long i = 0; i < frames && !engine.QuitRequested(); ++i) {
    if (bot) bot->BeforeFrame();
    engine.RunFrame(frameDt);
    if (soak) soak->AfterFrame();
  }
  return soak ? soak->Finish() : 0;
}

using LevelTable = std::shared_ptr<const std::vector<LevelRecord>>;
using TuningValues = std::shared_ptr<const Tuning>;

// A bad data file stops the game before anything starts, with one line naming the problem.
template <class Data, class Read>
std::optional<std::shared_ptr<const Data>> LoadDataFile(const char* fileName, Read read) {
  auto file = platform::AssetDir::Find(fileName);
  if (!file) {
    platform::ErrorLine::Print(std::string("pillstorm: ") + fileName + ": not found in any assets folder");
    return std::nullopt;
  }
  try {
    return std::make_shared<const Data>(read(*file));
  } catch (const DataFileError& error) {
    platform::ErrorLine::Print(std::string("pillstorm: ") + error.what());
    return std::nullopt;
  }
}

void StartGame(platform::Engine& engine, const LevelTable& levels, const TuningValues& tuning) {
  RegisterGameScenes(engine.scenes(), levels, tuning);
  engine.scenes().LoadScene(kBootSceneName);
}

// Frames of `frameDt` in a window too: a scripted run repeats whatever the machine's speed.
int RunScript(platform::Engine& engine, const Options& options, const std::vector<script::Command>& commands,
              ScriptedRewardedVideo* ads, script::ScriptRunner::ScreenshotTaker screenshots) {
  script::ScriptRunner runner(engine, options.frameDt, std::cout);
  runner.UseAds(ads);
  if (options.headless) runner.ReadGamepadEvents();
  runner.UseScreenshots(std::move(screenshots));
  auto failure = runner.Run(commands);
  if (!failure) return 0;
  platform::ErrorLine::Print(script::ScriptFile::Describe(*options.script, *failure));
  return 1;
}

// The window's last size, place and fullscreen state, kept in the data directory.
class WindowMemory {
 public:
  explicit WindowMemory(std::filesystem::path file) : file_(std::move(file)) {}

  // Nothing for a missing file or one the game did not write.
  std::optional<platform::WindowPlace> Recall() const {
    std::ifstream in(file_);
    std::ostringstream text;
    text << in.rdbuf();
    return platform::WindowPlacement::Parse(text.str());
  }
  void Keep(const platform::WindowPlace& place) const {
    std::ofstream(file_) << platform::WindowPlacement::Format(place);
  }

 private:
  std::filesystem::path file_;
};

int RunInWindow(const Options& options, const LevelTable& levels, const TuningValues& tuning, const Script& script,
                ScriptedRewardedVideo* ads, const WindowMemory& memory) {
  platform::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.quality = options.quality;
  window.icon = art::AppIcon(kWindowIconSize);
  // A script plays on the window it asks for, the same on every machine.
  if (!script) window.remembered = memory.Recall();
  auto created = platform::SdlBackend::Create(window);
  if (auto* error = std::get_if<std::string>(&created)) {
    platform::ErrorLine::Print("pillstorm: " + *error);
    return 1;
  }
  auto backend = std::move(std::get<std::unique_ptr<platform::SdlBackend>>(created));
  platform::SdlBackend& sdl = *backend;
  platform::Engine engine(std::move(backend));
  StartGame(engine, levels, tuning);
  if (script) {
    auto screenshots = [&sdl, &engine, frameDt = options.frameDt](const std::string& path) {
      sdl.RequestScreenshot(path);
      engine.RunFrame(frameDt);
      return sdl.ScreenshotError();
    };
    return RunScript(engine, options, *script, ads, screenshots);
  }
  platform::LoopOptions loop;
  loop.fpsCap = options.fps;
  std::optional<Bot> bot;
  if (options.bot) bot.emplace(engine);
  PageMenuButtons pageButtons;
  loop.beforeFrame = [&bot, &pageButtons] {
    if (bot) bot->BeforeFrame();
    pageButtons.BeforeFrame();
  };
  if (options.frames) loop.maxFrames = static_cast<uint64_t>(*options.frames);
  if (options.screenshot) {
    loop.screenshotPath = *options.screenshot;
    loop.screenshotFrame = static_cast<uint64_t>(*options.frames);
  }
  const int status = platform::RunWindowed(engine, sdl, loop);
  memory.Keep(sdl.Placement());
  return status;
}

// The whole script is read and checked before anything starts; nullopt without --script.
std::optional<int> LoadScript(const Options& options, Script& script) {
  if (!options.script) return std::nullopt;
  auto loaded = script::ScriptFile::Load(*options.script);
  if (auto* problem = std::get_if<std::string>(&loaded)) {
    platform::ErrorLine::Print(*problem);
    return 1;
  }
  script = std::get<std::vector<script::Command>>(std::move(loaded));
  return std::nullopt;
}

// A second copy on the same data directory, or on one that shares its stores, stops with one
// line (and, in a window, a message box first). The lock is taken even when the directory cannot
// be used: the game plays on in memory there and saves once it can, and two copies doing that
// would overwrite each other.
std::optional<int> ClaimDataDir(const std::filesystem::path& dataDir, const Options& options,
                                std::optional<platform::DataDirLock>& lock) {
  const auto problem = platform::DataDir::Prepare(dataDir);
  lock.emplace(dataDir, std::vector<std::filesystem::path>{dataDir / kPrefsFile, dataDir / LocalGameServices::kRecordFile});
  if (lock->state() == platform::DataDirLock::State::TakenByAnother) {
    const std::string line = "pillstorm: " + lock->problem();
    if (!options.headless) platform::MessageBox::ShowError("Pillstorm", line);
    platform::ErrorLine::Print(line);
    return 1;
  }
  if (problem) platform::Log::Error("pillstorm: " + *problem + "; progress is kept in memory until it can be saved");
  if (lock->state() == platform::DataDirLock::State::NotPossible) platform::Log::Error("pillstorm: " + lock->problem());
  return std::nullopt;
}

bool WholeLogOnTheTerminal(const Options& options) {
#ifdef __EMSCRIPTEN__
  (void)options;
  return true;  // a browser's log is read in the page's console
#else
  return options.headless || options.script || options.logStdout;
#endif
}

// A player in a window reads the terminal only when something of ours went wrong: the whole log
// goes to a file, and the terminal gets the warnings and errors.
void QuietTerminal(const Options& options, std::optional<platform::LogFile>& file) {
  if (WholeLogOnTheTerminal(options)) return;
  file.emplace(platform::DataDir::ResolveState());
  if (!file->open()) {
    platform::Log::Warning("pillstorm: " + file->problem() + "; the log goes to the terminal");
    file.reset();
    return;
  }
  platform::Log::SetEcho(stderr, platform::LogLevel::Warning);
}

}  // namespace

int RunGame(const Options& options) {
  std::optional<platform::LogFile> logFile;
  QuietTerminal(options, logFile);
  Script script;
  if (auto status = LoadScript(options, script)) return *status;
  auto levels = LoadDataFile<std::vector<LevelRecord>>("levels.json", LevelTableFile::Load);
  if (!levels) return 1;
  auto tuning = LoadDataFile<Tuning>("tuning.json", Tuning::Load);
  if (!tuning) return 1;
  auto dataDir = platform::DataDir::Resolve(options.dataDir);
  std::optional<platform::DataDirLock> lock;
  if (auto status = ClaimDataDir(dataDir, options, lock)) return *status;
  platform::PrefsStore store(dataDir / kPrefsFile);
  AudioSynth::KeepLoopsIn(dataDir / "sounds");
  // Read while the window opens and the boot scene waits; joined when the run ends.
  const auto loops = AudioSynth::PrepareLoops();
  // A script starts with the loops in hand: built with them or without, the boot scene holds a
  // different number of objects, and the ids the bursts draw their sparks from would follow the
  // workers' speed.
  if (script && loops.valid()) loops.wait();
  platform::Prefs::Use(&store);
  if (options.seed) platform::Random::Seed(*options.seed);
  if (options.services) ConfigValues::Override("services", *options.services);
  script::ScriptAdNetwork ads(script && script::ScriptParser::UsesAds(*script));

  int status;
  if (options.headless) {
    platform::Engine engine;
    StartGame(engine, *levels, *tuning);
    status = script ? RunScript(engine, options, *script, ads.provider(), nullptr) : RunHeadless(engine, options);
  } else {
    status = RunInWindow(options, *levels, *tuning, script, ads.provider(), WindowMemory(dataDir / kWindowFile));
  }
  platform::Prefs::Use(nullptr);
  return status;
}
