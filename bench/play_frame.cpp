// The busiest frames of real play against a frame that only clears and presents, on this
// machine's GL, offscreen. The shipped game runs in this process on the last level (the most
// viruses at once, every kind, hazards), the built-in bot playing, for a minute of game time at
// 60 frames a second; each frame is the whole of it: input, simulation, physics, drawing and the
// present. Prints the median, 99th percentile and worst frame, the clear-and-present median, and
// their ratios. With --passes it prints instead where the drawing time goes, pass by pass, on
// the main menu (shown for a few seconds before the bot starts) and in play; each measured frame
// waits for every pass, so those frames are not timed as a whole.
// With --simulation the same game (same bot, same seed) runs without GL: each frame is the
// engine's frame (input, behaviours, physics, routines, loads) and the window's work before any
// GL call (collecting what is drawn, the still-screen fingerprint, the shadow discs). Prints the
// median, 99th percentile and worst of the frame and of each of those phases, and the slowest
// frames phase by phase, so a spike can be told from the steady cost. Both runs end with their
// slowest frames by number: the same seed gives the same frame numbers.
// Usage: SDL_VIDEODRIVER=offscreen build/release/bench/play_frame [SECONDS] [--passes | --simulation] [--services URL]
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bot.h"
#include "data/pref_keys.h"
#include "data/scene_names.h"
#include "flow/script_manger.h"
#include "platform/rendering/camera.h"
#include "platform/desktop/gl_offscreen_context.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/render_quality.h"
#include "platform/objects/engine.h"
#include "platform/rendering/frame_signature.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "services/config_values.h"
#include "platform/objects/random.h"
#include "platform/rendering/render.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "scenes/scene_list.h"
#include "scratch_store.h"
#include "shipped_data.h"
#include "ui/ads_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr double kFrame = 1.0 / 60.0;

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Percentile(std::vector<double> values, double share) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(share * static_cast<double>(values.size() - 1))];
}

std::vector<double> ClearAndPresentFrames(platform::GlOffscreenContext& context, int frames) {
  std::vector<double> times;
  for (int i = 0; i < frames; ++i)
    times.push_back(Milliseconds([&] {
      glClearColor(0.05f, 0.07f, 0.12f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      context.Present();
      glFinish();
    }));
  return times;
}

constexpr double kMenuSeconds = 4;  // with --passes: boot scene and main menu before the bot plays

// A game under way: the menu gone, the heads-up display up with nothing over it, game time
// running. (A freshly loaded main scene shows both menu and display until its first frame.)
bool Playing() {
  const ScriptManger* registry = ScriptManger::Find();
  if (registry == nullptr || !registry->levelFillBarPanel || !registry->adsPanel || !registry->gameWinPanel ||
      !registry->mainPanel)
    return false;
  const platform::Canvas* menu = registry->mainPanel->mainCanvas.Get();
  if (menu != nullptr && menu->enabled()) return false;
  const platform::Canvas* hud = registry->levelFillBarPanel->levelFillBarCanvas.Get();
  const platform::Canvas* offer = registry->adsPanel->adsCanvas.Get();
  const platform::Canvas* passed = registry->gameWinPanel->gameWinCanvas.Get();
  return hud != nullptr && hud->enabled() && !(offer != nullptr && offer->enabled()) &&
         !(passed != nullptr && passed->enabled()) && platform::Time::TimeScale() > 0;
}

bool OnMainMenu() {
  const MainPanel* panel = ScriptManger::Find(&ScriptManger::mainPanel);
  if (panel == nullptr) return false;
  const platform::Canvas* menu = panel->mainCanvas.Get();
  return menu != nullptr && menu->enabled();
}

struct PassSums {
  platform::GlPassTimes sum;
  int frames = 0;

  void Add(const platform::GlPassTimes& times) {
    sum += times;
    ++frames;
  }
  void Print(const char* screen) const {
    if (frames == 0) return;
    const double n = frames;
    std::printf("%-10s %5d frames, mean ms: clear %.2f  scene %.2f  effects %.2f  interface %.2f  copy %.2f  present %.2f  = %.2f\n",
                screen, frames, sum.clear / n, sum.scene / n, sum.effects / n, sum.interface / n, sum.copy / n,
                sum.present / n,
                sum.Total() / n);
  }
};

double PresentMilliseconds(platform::GlOffscreenContext& context) {
  return Milliseconds([&] {
    context.Present();
    glFinish();
  });
}

// A frame with time to spare builds a program ahead, as the window does: one that shows nothing
// new (which the window would not draw at all) or a calm screen. Outside the timed frame: in
// running play neither happens.
class SpareTime {
 public:
  void AfterFrame(platform::GlRenderer& renderer, platform::Engine& engine) {
    const platform::RenderQueue queue = platform::RenderQueue::Collect(engine.world());
    const uint64_t look =
        platform::FrameSignature::Of(queue, platform::Camera::Main(), {kWidth, kHeight}, engine.clock().time());
    if (look == shown_ || engine.frameRateLimit() > 0) renderer.BuildAhead(engine.world());
    shown_ = look;
  }

 private:
  uint64_t shown_ = 0;
};

// The shipped game on its last level, a fresh store and the bot, ready to play from the boot scene.
class PlayedGame {
 public:
  explicit PlayedGame(const ShippedData& data) : store_("play-frame") {
    platform::Prefs::SetInt(pref_keys::kCurrentLevel, static_cast<int>(data.levels->size()) - 1);
    platform::Random::Seed(1);
    engine_ = std::make_unique<platform::Engine>();
    RegisterGameScenes(engine_->scenes(), data.levels, data.tuning);
    engine_->scenes().LoadScene(kBootSceneName);
    bot_ = std::make_unique<Bot>(*engine_);
  }

  platform::Engine& engine() { return *engine_; }
  void PlayFrame() {
    bot_->BeforeFrame();
    engine_->RunFrame(kFrame);
  }

 private:
  ScratchStore store_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<Bot> bot_;
};

// One frame of the simulation, phase by phase, in milliseconds.
struct SimulationFrame {
  long long index = 0;
  double engine = 0;     // the bot's tap and Engine::RunFrame
  double collect = 0;    // RenderQueue::Collect
  double signature = 0;  // FrameSignature::Of
  double shadows = 0;    // RenderQueue::ShadowDiscs
  double Total() const { return engine + collect + signature + shadows; }
};

SimulationFrame SimulateFrame(PlayedGame& game, long long index) {
  SimulationFrame frame{index};
  frame.engine = Milliseconds([&] { game.PlayFrame(); });
  platform::RenderQueue queue;
  frame.collect = Milliseconds([&] { queue = platform::RenderQueue::Collect(game.engine().world()); });
  volatile uint64_t look = 0;  // kept, so the fingerprint is really taken
  frame.signature = Milliseconds([&] {
    look = platform::FrameSignature::Of(queue, platform::Camera::Main(), {kWidth, kHeight},
                                         game.engine().clock().time());
  });
  frame.shadows = Milliseconds([&] { queue.ShadowDiscs(); });
  return frame;
}

void PrintSpread(const char* name, const std::vector<SimulationFrame>& frames, double SimulationFrame::*phase) {
  std::vector<double> values;
  for (const SimulationFrame& frame : frames) values.push_back(frame.*phase);
  std::printf("  %-10s median %.3f ms, p99 %.3f ms, worst %.3f ms\n", name, Percentile(values, 0.5),
              Percentile(values, 0.99), Percentile(values, 1.0));
}

void PrintSlowest(std::vector<SimulationFrame> frames, std::size_t count) {
  std::sort(frames.begin(), frames.end(), [](const auto& a, const auto& b) { return a.Total() > b.Total(); });
  std::printf("slowest frames (frame number: total = engine + collect + signature + shadows, ms):\n");
  for (std::size_t i = 0; i < std::min(count, frames.size()); ++i)
    std::printf("  %6lld: %.3f = %.3f + %.3f + %.3f + %.3f\n", frames[i].index, frames[i].Total(), frames[i].engine,
                frames[i].collect, frames[i].signature, frames[i].shadows);
}

void PrintSlowestDrawn(const std::vector<double>& milliseconds, const std::vector<long long>& numbers,
                       std::size_t count) {
  std::vector<std::size_t> order(milliseconds.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return milliseconds[a] > milliseconds[b]; });
  std::printf("slowest play frames (frame number: ms):");
  for (std::size_t i = 0; i < std::min(count, order.size()); ++i)
    std::printf("%s %lld: %.2f", i == 0 ? "" : ",", numbers[order[i]], milliseconds[order[i]]);
  std::printf("\n");
}

int RunSimulation(const ShippedData& data, double seconds) {
  std::vector<SimulationFrame> playFrames;
  {
    PlayedGame game(data);
    const auto frames = static_cast<long long>(seconds / kFrame);
    for (long long index = 0; index < frames; ++index) {
      const SimulationFrame frame = SimulateFrame(game, index);
      if (Playing()) playFrames.push_back(frame);
    }
  }
  if (playFrames.empty()) {
    std::fprintf(stderr, "play_frame: no frame of running play in %.1f s\n", seconds);
    return 1;
  }
  std::vector<double> totals;
  for (const SimulationFrame& frame : playFrames) totals.push_back(frame.Total());
  std::printf("simulation frames, no GL (last level, bot playing, %zu frames): median %.3f ms, p99 %.3f ms, "
              "worst %.3f ms\n",
              playFrames.size(), Percentile(totals, 0.5), Percentile(totals, 0.99), Percentile(totals, 1.0));
  PrintSpread("engine", playFrames, &SimulationFrame::engine);
  PrintSpread("collect", playFrames, &SimulationFrame::collect);
  PrintSpread("signature", playFrames, &SimulationFrame::signature);
  PrintSpread("shadows", playFrames, &SimulationFrame::shadows);
  PrintSlowest(playFrames, 8);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  // The game plays on that game-services server: a stalled or stopped one shows whether a frame
  // ever waits for it.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--services") == 0) ConfigValues::Override("services", argv[i + 1]);
  const bool passes = argc > 2 && std::strcmp(argv[2], "--passes") == 0;
  if (argc > 2 && std::strcmp(argv[2], "--simulation") == 0) {
    auto data = ShippedData::Load("play_frame");
    if (!data) return 1;
    platform::Log::SetEcho(nullptr);
    return RunSimulation(*data, seconds);
  }
  // The game's own choice of quality for this renderer, so play is measured as it is shown.
  std::string rendererName;
  {
    platform::GlOffscreenContext probe(kWidth, kHeight);
    probe.MakeCurrent();
    if (probe.Ready()) rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  }
  const platform::RenderQuality quality =
      platform::ResolveRenderQuality(platform::RenderQuality::Automatic, rendererName);
  platform::GlOffscreenContext context(kWidth, kHeight, platform::GlApi::Desktop33,
                                       platform::MultisamplesFor(quality));
  if (!context.Ready()) {
    std::fprintf(stderr, "play_frame: no offscreen GL: %s\n", context.error().c_str());
    return 1;
  }
  context.MakeCurrent();
  auto data = ShippedData::Load("play_frame");
  if (!data) return 1;
  platform::Log::SetEcho(nullptr);

  std::vector<double> playFrames;
  std::vector<long long> playFrameNumbers;
  PassSums menuPasses;
  PassSums playPasses;
  {
    PlayedGame game(*data);
    platform::Engine& engine = game.engine();
    platform::GlRenderer renderer;
    renderer.MeasurePasses(passes);
    SpareTime spareTime;
    const auto frames = static_cast<long long>(seconds / kFrame);
    const auto menuFrames = static_cast<long long>(kMenuSeconds / kFrame);
    for (long long frame = 0; passes && frame < menuFrames; ++frame) {
      engine.RunFrame(kFrame);
      renderer.Render(engine, kWidth, kHeight);
      platform::GlPassTimes times = renderer.LastPassTimes();
      times.present = PresentMilliseconds(context);
      if (OnMainMenu()) menuPasses.Add(times);
      spareTime.AfterFrame(renderer, engine);
    }
    for (long long frame = 0; passes && frame < frames; ++frame) {
      game.PlayFrame();
      renderer.Render(engine, kWidth, kHeight);
      platform::GlPassTimes times = renderer.LastPassTimes();
      times.present = PresentMilliseconds(context);
      if (Playing()) playPasses.Add(times);
      spareTime.AfterFrame(renderer, engine);
    }
    for (long long frame = 0; !passes && frame < frames; ++frame) {
      const double ms = Milliseconds([&] {
        game.PlayFrame();
        renderer.Render(engine, kWidth, kHeight);
        context.Present();
        glFinish();  // the frame counts once the GPU (here the CPU) has drawn it
      });
      // Menus, panels and scene loads are not play: count the frames of a running game.
      if (Playing()) {
        playFrames.push_back(ms);
        playFrameNumbers.push_back(frame);
      }
      spareTime.AfterFrame(renderer, engine);
    }
  }
  if (passes) {
    menuPasses.Print("main menu");
    playPasses.Print("play");
    return 0;
  }
  const std::vector<double> clearFrames = ClearAndPresentFrames(context, 600);
  const double clear = Percentile(clearFrames, 0.5);
  const double median = Percentile(playFrames, 0.5);
  const double p99 = Percentile(playFrames, 0.99);
  const double worst = Percentile(playFrames, 1.0);
  std::printf("play frames (last level, bot playing, %zu frames): median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
              playFrames.size(), median, p99, worst);
  std::printf("clear-and-present frame: median %.2f ms\n", clear);
  std::printf("ratio p99 / clear %.1f, worst / clear %.1f (GL: %s, quality %s)\n", p99 / clear, worst / clear,
              rendererName.c_str(), quality == platform::RenderQuality::Low ? "low" : "high");
  PrintSlowestDrawn(playFrames, playFrameNumbers, 8);
  return 0;
}
