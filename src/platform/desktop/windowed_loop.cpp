/*
 * Runs engine frames in real time until the engine asks to quit, the frame limit is reached or the
 * wanted screenshot frame has run. Each pass measures the time since the previous frame began,
 * hands it to the engine, then sleeps off the rest of the period.
 */
#include "platform/desktop/windowed_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/desktop/sdl_backend.h"
#include "platform/objects/error_line.h"
#include "platform/objects/engine.h"

namespace platform {
namespace {

// Times frames on the performance counter and sleeps off what is left of the period.
class FramePacer {
 public:
  explicit FramePacer(int fpsCap)
      : period_(fpsCap > 0 ? 1.0 / fpsCap : 0),
        frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

  // The game's own limit lengthens the period, never shortens it.
  void Limit(int framesPerSecond) { limit_ = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0; }

  // The real seconds since the previous frame began.
  double BeginFrame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier start to measure from, so it gets the cap's period, or 1/60 s
    // without a cap.
    const double seconds = started_ ? Seconds(frameStart_, now) : (period_ > 0 ? period_ : 1.0 / 60);
    frameStart_ = now;
    started_ = true;
    return seconds;
  }

  void SleepRest() const {
    // A zero means no limit, and the longer period wins: a cap of 60 with a game limit of 30 gives
    // 1/30 s.
    const double period = std::max(period_, limit_);
    if (period <= 0) return;
    const double spent = Seconds(frameStart_, SDL_GetPerformanceCounter());
    if (spent < period) std::this_thread::sleep_for(std::chrono::duration<double>(period - spent));
  }

 private:
  double Seconds(uint64_t from, uint64_t to) const { return static_cast<double>(to - from) / frequency_; }

  double period_;
  double limit_ = 0;
  double frequency_;
  uint64_t frameStart_ = 0;
  bool started_ = false;
};

int ScreenshotOutcome(const std::optional<std::string>& error) {
  if (!error) return 0;
  ErrorLine::Print(*error);
  return 1;
}

}  // namespace

int RunWindowed(Engine& engine, SdlBackend& backend, const LoopOptions& options) {
  const bool wantsScreenshot = !options.screenshotPath.empty();
  FramePacer pacer(options.fpsCap);
  for (uint64_t frame = 1; !engine.QuitRequested(); ++frame) {
    const bool shoot = wantsScreenshot && frame == options.screenshotFrame;
    // Has to come before RunFrame, so that the request is pending while this very frame runs.
    if (shoot) backend.RequestScreenshot(options.screenshotPath);
    if (options.beforeFrame) options.beforeFrame();
    engine.RunFrame(pacer.BeginFrame());
    if (shoot) return ScreenshotOutcome(backend.ScreenshotError());
    if (options.maxFrames && frame >= *options.maxFrames) break;
    // Read after the frame, so a limit the game changed during it already shapes this sleep.
    pacer.Limit(engine.frameRateLimit());
    pacer.SleepRest();
  }
  // Reached only when the loop ended without the shot, as with screenshotFrame 10 and maxFrames 5.
  if (!wantsScreenshot) return 0;
  ErrorLine::Print("cannot write screenshot " + options.screenshotPath + ": the run ended before frame " +
                   std::to_string(options.screenshotFrame));
  return 1;
}

}  // namespace platform
