#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/desktop/windowed_loop.h"
#include "platform/objects/application.h"
#include "platform/objects/engine.h"

extern "C" void pillstorm_wait_for_animation_frame();  // web/library.js
extern "C" void pillstorm_leave_page();                // web/library.js

// The page's frame loop: the same loop as the desktop's, paced by the browser's animation frames
// instead of sleeping, at the engine's frame-rate limit when it sets one. Screenshots of a frame are not taken in the browser.
namespace platform {
namespace {

class BrowserLoop {
 public:
  BrowserLoop(Engine& engine, const LoopOptions& options) : engine_(engine), options_(options) {
    emscripten_set_visibilitychange_callback(this, EM_FALSE, &BrowserLoop::OnVisibilityChange);
  }
  ~BrowserLoop() { emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr); }
  BrowserLoop(const BrowserLoop&) = delete;
  BrowserLoop& operator=(const BrowserLoop&) = delete;

  void RunFrame() {
    if (options_.beforeFrame) options_.beforeFrame();
    engine_.RunFrame(SecondsSinceLastFrame());
    LeaveInsteadOfQuitting();
  }

  // Whether the game's own frame-rate limit asks to skip this animation frame. Half a display
  // frame of slack, so a 30 fps limit takes every second frame of a 60 Hz display, not every third.
  bool TooSoon() const {
    const int limit = engine_.frameRateLimit();
    if (limit <= 0) return false;
    return emscripten_get_now() - lastFrameMs_ < 1000.0 / limit - kSlackMs;
  }

 private:
  double SecondsSinceLastFrame() {
    const double now = emscripten_get_now();
    const double seconds = lastFrameMs_ > 0 ? (now - lastFrameMs_) / 1000.0 : 1.0 / 60;
    lastFrameMs_ = now;
    return seconds;
  }

  // A page that stopped its loop would stay on the screen, dead: the game's quit goes back in the
  // browser's history instead, and the loop runs on for as long as the page is there.
  static void LeaveInsteadOfQuitting() {
    if (!Application::QuitRequested()) return;
    Application::ClearQuit();
    pillstorm_leave_page();
  }

  // A hidden page gets no animation frames, so the frame that takes the pause runs at once: the
  // game and its sound stop while the page is away, not when it comes back.
  static EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    if (event->hidden) static_cast<BrowserLoop*>(self)->RunFrame();
    return EM_FALSE;
  }

  static constexpr double kSlackMs = 8;

  Engine& engine_;
  const LoopOptions& options_;
  double lastFrameMs_ = 0;
};

}  // namespace

int RunWindowed(Engine& engine, SdlBackend&, const LoopOptions& options) {
  BrowserLoop loop(engine, options);
  for (uint64_t frame = 1; !engine.QuitRequested(); ++frame) {
    loop.RunFrame();
    if (options.maxFrames && frame >= *options.maxFrames) break;
    do {
      pillstorm_wait_for_animation_frame();
    } while (loop.TooSoon());
  }
  return 0;
}

}  // namespace platform
