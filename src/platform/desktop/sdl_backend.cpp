#include "platform/desktop/sdl_backend.h"

#include <SDL.h>


#include "platform/audio.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/screenshot.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/device.h"
#include "platform/log.h"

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

}  // namespace

std::variant<std::unique_ptr<SdlBackend>, std::string> SdlBackend::Create(const WindowOptions& options) {
  // Mouse clicks must not come back as touches: the mouse already counts as one finger.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("cannot start SDL video: ") + SDL_GetError();

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string failure;
  // Smooth edges when the driver has them, a plain framebuffer when it does not.
  for (int multisamples : {4, 0}) {
    RequestContext(multisamples);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (window == nullptr) {
      failure = SDL_GetError();
      continue;
    }
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
      return std::unique_ptr<SdlBackend>(new SdlBackend(window, context, multisamples));
    }
    failure = SDL_GetError();
    SDL_DestroyWindow(window);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return "cannot open an OpenGL 3.3 window: " + failure;
}

SdlBackend::SdlBackend(SDL_Window* window, void* context, int multisamples)
    : window_(window), context_(context), multisamples_(multisamples) {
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
  if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.scancode == SDL_SCANCODE_F11)
    ToggleFullscreen();
}

void SdlBackend::Draw(Engine& engine) {
  const Vector2 size = DrawableSize();
  const int width = static_cast<int>(size.x);
  const int height = static_cast<int>(size.y);
  renderer_->Render(engine, width, height);
  if (screenshotPath_) {
    screenshotError_ = SavePng(ReadBackBuffer(width, height), *screenshotPath_);
    screenshotPath_.reset();
  }
  SDL_GL_SwapWindow(window_);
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
