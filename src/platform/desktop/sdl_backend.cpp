#include "platform/desktop/sdl_backend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <initializer_list>
#include <optional>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/frame_signature.h"
#include "platform/log.h"
#include "platform/render.h"

namespace platform {
namespace {

void RequestContext(int multisamples) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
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

// The first of the sample counts the driver grants; nullopt with the reason in `failure`.
std::optional<OpenedWindow> OpenWindow(const WindowOptions& options, std::initializer_list<int> sampleCounts,
                                       std::string& failure) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  for (int multisamples : sampleCounts) {
    RequestContext(multisamples);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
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

// Smooth edges when the quality asks for them and the driver has them, else a plain framebuffer.
std::initializer_list<int> SampleCountsFor(RenderQuality quality) {
  static constexpr std::initializer_list<int> kSmooth = {4, 0};
  static constexpr std::initializer_list<int> kPlain = {0};
  return MultisamplesFor(quality) > 0 ? kSmooth : kPlain;
}

}  // namespace

std::variant<std::unique_ptr<SdlBackend>, std::string> SdlBackend::Create(const WindowOptions& options) {
  // Mouse clicks must not come back as touches: the mouse already counts as one finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();

  std::string failure;
  // The automatic choice needs the renderer's name: a plain window first, which a software
  // renderer keeps, and a smooth one in its place on a GPU.
  const RenderQuality first = options.quality == RenderQuality::Automatic ? RenderQuality::Low : options.quality;
  std::optional<OpenedWindow> opened = OpenWindow(options, SampleCountsFor(first), failure);
  RenderQuality quality = first;
  if (opened && options.quality == RenderQuality::Automatic) {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    quality = ResolveRenderQuality(options.quality, renderer != nullptr ? renderer : "");
    Log::Info(std::string("render: quality ") + (quality == RenderQuality::Low ? "low" : "high") + " on " +
              (renderer != nullptr ? renderer : "an unnamed renderer"));
    if (quality == RenderQuality::High) {
      CloseWindow(*opened);
      opened = OpenWindow(options, SampleCountsFor(quality), failure);
    }
  }
  if (!opened) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return "cannot open an OpenGL 3.3 window: " + failure;
  }
  return std::unique_ptr<SdlBackend>(new SdlBackend(opened->window, opened->context, opened->multisamples, quality));
}

SdlBackend::SdlBackend(SDL_Window* window, void* context, int multisamples, RenderQuality quality)
    : window_(window), context_(context), multisamples_(multisamples), quality_(quality) {
  SDL_GL_MakeCurrent(window_, context_);
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  if (!vsync_) SDL_GL_SetSwapInterval(0);
  renderer_ = std::make_unique<GlRenderer>();
  OpenAudio();
  Device::ApplyScreenSetting();
  UpdateViewport();
}

SdlBackend::~SdlBackend() {
  if (audio_ != nullptr && &Audio::Current() == audio_) Audio::Install(nullptr);
  SDL_GL_MakeCurrent(window_, context_);
  renderer_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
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
  while (SDL_PollEvent(&event) != 0) {
    HandleWindowEvent(event);
    input_.Feed(event);
  }
  input_.Write(input);
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT) quitRequested_ = true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateViewport();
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
  // The window already shows this very picture: a still screen costs no drawing at all.
  if (!screenshotPath_ && shown_ == look) return;
  renderer_->Render(queue, engine, width, height);
  ++framesDrawn_;
  if (screenshotPath_) {
    screenshotError_ = SavePng(ReadBackBuffer(width, height), *screenshotPath_);
    screenshotPath_.reset();
  }
  SDL_GL_SwapWindow(window_);
  shown_ = look;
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
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace platform
