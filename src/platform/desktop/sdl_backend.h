#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context, drawn by GlRenderer.
// Offers: Create, the backend or one line saying why there is none (no display among them); a
// resizable, high-DPI aware window placed by WindowPlacement (portrait like a phone, fitted to
// the screen; 540 x 960 offscreen) and carrying the game's icon, drawn at its drawable size, with
// vsync when the system grants it and 4x multisampling at high quality (automatic: low on a
// software renderer, high on a GPU); a frame that would look the same as the one the window
// shows is not drawn again; input through SdlInput each frame, the click that focuses the window
// included; F11 for desktop fullscreen; where the window last stood outside fullscreen, to
// remember; closing the window as a quit request; a screenshot of a frame
// before it is presented. It also opens the sound: SDL2_mixer when a sound device answers,
// otherwise the game runs silent after one info line.
// Relies on: a display, or SDL_VIDEODRIVER=offscreen for a real GL context (Mesa EGL) without
// one. Limits: one window at a time; desktop GL (a phone build needs a GLES 3 context here).
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/desktop/render_quality.h"
#include "platform/desktop/sdl_gamepads.h"
#include "platform/desktop/sdl_input.h"
#include "platform/rendering/frame_backend.h"
#include "platform/objects/math.h"
#include "platform/rendering/texture.h"
#include "platform/interface/window_placement.h"

struct SDL_Window;

namespace platform {

class AudioDevice;
class GlRenderer;

struct WindowOptions {
  std::optional<int> width{};  // asked on the command line; else the screen decides
  std::optional<int> height{};
  std::string title = "Pillstorm";
  bool fullscreen = false;  // desktop fullscreen from the start
  RenderQuality quality = RenderQuality::Automatic;
  std::optional<WindowPlace> remembered{};
  std::shared_ptr<const Texture> icon{};
};

class SdlBackend : public FrameBackend {
 public:
  static std::variant<std::unique_ptr<SdlBackend>, std::string> Create(const WindowOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void PollInput(InputState& input) override;
  // Renders, writes a requested screenshot, presents; does nothing when the picture would be the
  // one already shown (a screenshot is always drawn).
  void Draw(Engine& engine) override;
  bool QuitRequested() const override { return quitRequested_; }

  // The next Draw also writes its picture to `path` as a PNG.
  void RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotError_.reset();
  }
  // Why the last requested screenshot was not written; nullopt when it was.
  const std::optional<std::string>& ScreenshotError() const { return screenshotError_; }

  Vector2 DrawableSize() const;
  // Where the window's frame stood (the corner a window manager places, title bar included) and
  // how big its inside was, outside fullscreen, and whether it is fullscreen now.
  WindowPlace Placement() const;
  int multisamples() const { return multisamples_; }
  RenderQuality quality() const { return quality_; }
  uint64_t framesDrawn() const { return framesDrawn_; }
  bool vsync() const { return vsync_; }

 private:
  SdlBackend(SDL_Window* window, void* context, int multisamples, RenderQuality quality, WindowPlace place);
  void OpenAudio();
  void HandleWindowEvent(const SDL_Event& event);
  void UpdateViewport();
  void ToggleFullscreen();
  bool Fullscreen() const;
  void RememberWindowedPlace();
  // Once the window manager has said what it draws around the window: the whole frame on screen.
  void KeepFrameOnScreen();

  SDL_Window* window_;
  void* context_;  // SDL_GLContext
  int multisamples_;
  RenderQuality quality_;
  WindowPlace windowed_;  // the inside's corner and size
  FrameBorders frame_;    // none until a window manager says
  bool frameChecked_ = false;
  bool vsync_ = false;
  std::optional<uint64_t> shown_;  // the signature of the picture on screen
  uint64_t framesDrawn_ = 0;
  bool quitRequested_ = false;
  std::unique_ptr<GlRenderer> renderer_;
  AudioDevice* audio_ = nullptr;  // ours while installed
  SdlInput input_;
  SdlGamepads gamepads_;
  std::optional<std::string> screenshotPath_;
  std::optional<std::string> screenshotError_;
};

}  // namespace platform
