#include "app/game_app.h"

#include <cstdio>
#include <memory>

#include "flow/scene_names.h"
#include "platform/data_dir.h"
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
  {
    platform::Engine engine;
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(kBootSceneName);
    if (!options.headless) {
      std::fputs("pillstorm: no window backend in this build yet; use --headless\n", stderr);
      status = 1;
    } else {
      status = RunHeadless(engine, options);
    }
  }
  platform::Prefs::Use(nullptr);
  return status;
}
