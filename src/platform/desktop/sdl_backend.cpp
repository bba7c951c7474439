#include "platform/desktop/sdl_backend.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <array>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/interface/audio.h"
#include "platform/rendering/camera.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/interface/device.h"
#include "platform/objects/engine.h"
#include "platform/rendering/frame_signature.h"
#include "platform/objects/log.h"
#include "platform/rendering/render.h"

namespace platform {
namespace {

void RequestContext(int multisamples) {
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);  // WebGL2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
}

struct OpenedWindow {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  int multisamples = 0;
};

// A page at low quality draws one pixel per CSS pixel: a phone's screen has up to seven times as
// many, and without a GPU, or with a weak one, filling them is most of a frame.
Uint32 PixelDensityFlag([[maybe_unused]] RenderQuality quality) {
#ifdef __EMSCRIPTEN__
  return quality == RenderQuality::High ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
#else
  return SDL_WINDOW_ALLOW_HIGHDPI;
#endif
}

// Smooth edges when the quality asks for them and the driver has them, else a plain framebuffer.
std::initializer_list<int> SampleCountsFor(RenderQuality quality) {
  static constexpr std::initializer_list<int> kSmooth = {4, 0};
  static constexpr std::initializer_list<int> kPlain = {0};
  return MultisamplesFor(quality) > 0 ? kSmooth : kPlain;
}

// The first of the quality's sample counts the driver grants; nullopt with the reason in `failure`.
std::optional<OpenedWindow> OpenWindow(const WindowOptions& options, const WindowPlace& place, RenderQuality quality,
                                       std::string& failure) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | PixelDensityFlag(quality);
  if (place.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  for (int multisamples : SampleCountsFor(quality)) {
    RequestContext(multisamples);
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (window == nullptr) {
      failure = SDL_GetError();
      continue;
    }
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) return OpenedWindow{window, context, multisamples};
    failure = SDL_GetError();
    SDL_DestroyWindow(window);
  }
  return std::nullopt;
}

void CloseWindow(const OpenedWindow& opened) {
  SDL_GL_DeleteContext(opened.context);
  SDL_DestroyWindow(opened.window);
}

#ifdef __EMSCRIPTEN__
// The name a page's own context gives is only the browser's ("WebKit WebGL"); a spare canvas is
// asked for the real one, where the browser tells it.
std::string RendererOfASpareCanvas() {
  std::array<char, 256> name{};
  EM_ASM({
    var gl = document.createElement('canvas').getContext('webgl2');
    if (!gl) return;
    var info = gl.getExtension('WEBGL_debug_renderer_info');
    stringToUTF8(String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER)), $0, $1);
    var lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
  }, name.data(), static_cast<int>(name.size()));
  return name.data();
}

// A canvas keeps the first context it makes, and with it whether its edges are smoothed: the
// automatic choice is made before the window opens.
constexpr bool kChoosesBeforeTheWindow = true;
RenderQuality FirstWindowQuality(RenderQuality wanted) {
  if (wanted != RenderQuality::Automatic) return wanted;
  const std::string renderer = RendererOfASpareCanvas();
  const RenderQuality quality = ResolveRenderQuality(wanted, renderer);
  Log::Info(std::string("render: quality ") + (quality == RenderQuality::Low ? "low" : "high") + " on " +
            (renderer.empty() ? "an unnamed renderer" : renderer));
  return quality;
}
#else
// The automatic choice needs the renderer's name: a plain window first, which a software renderer
// keeps, and a smooth one in its place on a GPU.
constexpr bool kChoosesBeforeTheWindow = false;
RenderQuality FirstWindowQuality(RenderQuality wanted) {
  return wanted == RenderQuality::Automatic ? RenderQuality::Low : wanted;
}
#endif

constexpr const char* kNoDisplay =
    "no display to open the window on: run with --headless, or set SDL_VIDEODRIVER=offscreen for a window "
    "without a screen";

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// SDL falls back to its screenless drivers when no window system answers; a player who did not
// ask for one would get a game nobody can see.
bool ScreenlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The usable areas of the screens; none on a screenless driver, whose made-up screen says
// nothing about the window a script or a test expects.
std::vector<ScreenArea> UsableScreens() {
  std::vector<ScreenArea> screens;
  if (ScreenlessDriver()) return screens;
  for (int display = 0; display < SDL_GetNumVideoDisplays(); ++display) {
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display, &area) == 0) screens.push_back({area.x, area.y, area.w, area.h});
  }
  return screens;
}

void SetIcon(SDL_Window* window, const std::shared_ptr<const Texture>& icon) {
  if (!icon) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon->pixels().data()),
                                                            icon->width(), icon->height(), 32, icon->width() * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

std::variant<std::unique_ptr<SdlBackend>, std::string> SdlBackend::Create(const WindowOptions& options) {
  // Mouse clicks must not come back as touches: the mouse already counts as one finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The click that brings the window forward is a tap too, as it is on a phone's screen.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
#if defined(__linux__) && !defined(__ANDROID__)
  if (!Named("SDL_VIDEODRIVER") && !Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return std::string(kNoDisplay);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();
  if (ScreenlessDriver() && !Named("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return std::string(kNoDisplay);
  }
  const WindowPlace place = WindowPlacement::Place(
      {options.width, options.height, options.fullscreen, options.remembered}, UsableScreens());

  std::string failure;
  const RenderQuality first = FirstWindowQuality(options.quality);
  std::optional<OpenedWindow> opened = OpenWindow(options, place, first, failure);
  RenderQuality quality = first;
  if (opened && options.quality == RenderQuality::Automatic && !kChoosesBeforeTheWindow) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    quality = ResolveRenderQuality(options.quality, renderer != nullptr ? renderer : "");
    Log::Info(std::string("render: quality ") + (quality == RenderQuality::Low ? "low" : "high") + " on " +
              (renderer != nullptr ? renderer : "an unnamed renderer"));
    if (quality == RenderQuality::High) {
      CloseWindow(*opened);
      opened = OpenWindow(options, place, quality, failure);
    }
  }
  if (!opened) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "cannot open an OpenGL 3.3 or WebGL2 window: " + failure;
  }
  SetIcon(opened->window, options.icon);
  return std::unique_ptr<SdlBackend>(
      new SdlBackend(opened->window, opened->context, opened->multisamples, quality, place));
}

SdlBackend::SdlBackend(SDL_Window* window, void* context, int multisamples, RenderQuality quality, WindowPlace place)
    : window_(window), context_(context), multisamples_(multisamples), quality_(quality), windowed_(place) {
  windowed_.fullscreen = false;
  SDL_GL_MakeCurrent(window_, context_);
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  renderer_ = std::make_unique<GlRenderer>();
  OpenAudio();
  // Without pads the game plays as well: a failure here is only a line of the log.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    Log::Warning(std::string("gamepad: SDL's game controllers cannot start: ") + SDL_GetError());
  Device::ApplyScreenSetting();
  UpdateViewport();
  RememberWindowedPlace();
}

SdlBackend::~SdlBackend() {
  if (audio_ != nullptr && &Audio::Current() == audio_) Audio::Install(nullptr);
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  gamepads_.CloseAll();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlBackend::OpenAudio() {
  auto opened = SdlAudio::Open();
  if (auto* reason = std::get_if<std::string>(&opened)) {
    // No sound card is an ordinary machine (a build server, a muted desktop), not an error.
    Log::Info("audio: no sound device (" + *reason + "), running silent");
    return;
  }
  auto& device = std::get<std::unique_ptr<SdlAudio>>(opened);
  audio_ = device.get();
  Audio::Install(std::move(device));
}

void SdlBackend::PollInput(InputState& input) {
  input_.BeginFrame();
  UpdateViewport();
  SDL_Event event;
  gamepads_.BeginFrame();
  while (SDL_PollEvent(&event) != 0) {
    HandleWindowEvent(event);
    input_.Feed(event);
    gamepads_.Feed(event);
  }
  input_.Write(input);
  gamepads_.Write(input);
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) quitRequested_ = true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
  if (event.type == SDL_WINDOWEVENT &&
      (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_MOVED))
    RememberWindowedPlace();
  // The system may have lost what the window showed: the next frame draws it again.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) shown_.reset();
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11)
    ToggleFullscreen();
}

void SdlBackend::Draw(Engine& engine) {
  const Vector2 size = DrawableSize();
  const int width = static_cast<int>(size.x);
  const int height = static_cast<int>(size.y);
  const RenderQueue queue = RenderQueue::Collect(engine.world());
  const uint64_t look = FrameSignature::Of(queue, Camera::Main(), size, engine.clock().time());
  // The window already shows this very picture: a still screen costs no drawing at all, and
  // leaves time to build a program the next screens will need instead of on their first frame.
  if (!screenshotPath_ && shown_ == look) {
    renderer_->BuildAhead(engine.world());
    return;
  }
  renderer_->Render(queue, engine, width, height);
  ++framesDrawn_;
  if (screenshotPath_) {
    screenshotError_ = SavePng(ReadBackBuffer(width, height), *screenshotPath_);
    screenshotPath_.reset();
  }
  // Hand the frame to the driver now: a swap that is no flush (an offscreen surface) would
  // otherwise let a software renderer pile frame after frame of commands into one batch.
  glFlush();
  SDL_GL_SwapWindow(window_);
  shown_ = look;
  // A calm screen (fewer frames a second) has time to spare as well.
  if (engine.frameRateLimit() > 0) renderer_->BuildAhead(engine.world());
}

Vector2 SdlBackend::DrawableSize() const {
  int width = 0;
  int height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  return {width, height};
}

void SdlBackend::UpdateViewport() {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  input_.SetViewport({width, height}, DrawableSize());
}

void SdlBackend::ToggleFullscreen() {
  SDL_SetWindowFullscreen(window_, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlBackend::Fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Fullscreen and maximised sizes are the screen's, not the player's choice of window.
void SdlBackend::RememberWindowedPlace() {
  if (Fullscreen() || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
  FrameBorders frame;
  if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
  if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0) return;
  frame_ = frame;
  if (!frameChecked_) KeepFrameOnScreen();
}

void SdlBackend::KeepFrameOnScreen() {
  frameChecked_ = true;
  const WindowPlace place = Placement();
  const WindowPlace fits = WindowPlacement::FrameOnScreen(place, frame_, UsableScreens());
  if (fits.width != place.width || fits.height != place.height) SDL_SetWindowSize(window_, fits.width, fits.height);
  // SDL places the inside; the frame's corner is that far up and left of it.
  if (fits.x != place.x || fits.y != place.y) SDL_SetWindowPosition(window_, fits.x + frame_.left, fits.y + frame_.top);
  // A move asked for here comes back as no event: SDL already counts the window there.
  RememberWindowedPlace();
}

// The corner a window manager places is the frame's: kept so, the window opens where it was
// instead of a title bar's height lower every time.
WindowPlace SdlBackend::Placement() const {
  WindowPlace place = windowed_;
  place.x -= frame_.left;
  place.y -= frame_.top;
  place.fullscreen = Fullscreen();
  return place;
}

}  // namespace platform
