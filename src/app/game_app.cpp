#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "flow/scene_names.h"
#include "platform/data_dir.h"
#include "platform/desktop/sdl_backend.h"
#include "platform/desktop/windowed_loop.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "scenes/scene_list.h"

namespace {

// Headless both clocks are virtual: each frame is `frameDt` of real time, so runs repeat.
int RunHeadless(platform::Engine& engine, const Options& options) {
  const double frameDt = options.frameDt;
  long long frames = options.frames ? *options.frames : -1;
  if (!options.frames) {
    double seconds = options.seconds ? *options.seconds : 10.0;
    frames = static_cast<long long>(seconds / frameDt + 0.5);
  }
  for (long long i = 0; i < frames; ++i) engine.RunFrame(frameDt);
  return 0;
}

void StartGame(platform::Engine& engine) {
  RegisterGameScenes(engine.scenes());
  engine.scenes().LoadScene(kBootSceneName);
}

int RunInWindow(const Options& options) {
  platform::WindowOptions window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  auto created = platform::SdlBackend::Create(window);
  if (auto* error = std::get_if<std::string>(&created)) {
    std::fprintf(stderr, "pillstorm: %s\n", error->c_str());
    return 1;
  }
  auto backend = std::move(std::get<std::unique_ptr<platform::SdlBackend>>(created));
  platform::SdlBackend& sdl = *backend;
  platform::Engine engine(std::move(backend));
  StartGame(engine);
  platform::LoopOptions loop;
  loop.fpsCap = options.fps;
  if (options.frames) loop.maxFrames = static_cast<uint64_t>(*options.frames);
  if (options.screenshot) {
    loop.screenshotPath = *options.screenshot;
    loop.screenshotFrame = static_cast<uint64_t>(*options.frames);
  }
  return platform::RunWindowed(engine, sdl, loop);
}

}  // namespace

int RunGame(const Options& options) {
  auto dataDir = platform::DataDir::Resolve(options.dataDir);
  if (auto problem = platform::DataDir::Prepare(dataDir)) {
    std::fprintf(stderr, "pillstorm: %s\n", problem->c_str());
    return 1;
  }
  platform::PrefsStore store(dataDir / "prefs.sqlite");
  platform::Prefs::Use(&store);
  if (options.seed) platform::Random::Seed(*options.seed);

  int status;
  if (options.headless) {
    platform::Engine engine;
    StartGame(engine);
    status = RunHeadless(engine, options);
  } else {
    status = RunInWindow(options);
  }
  platform::Prefs::Use(nullptr);
  return status;
}
