/*
 * Starts SDL video, makes a hidden window and then a GL context on it. Each step needs the one
 * before, and a failure stops the constructor with the reason in error_ and context_ left null.
 * Drawn pixels come back through ReadPixels, which SavePng uses to write a file.
 */
#include "platform/desktop/gl_offscreen_context.h"

#include <SDL.h>
#include "platform/desktop/gl_api.h"
#include "platform/desktop/screenshot.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

GlOffscreenContext::GlOffscreenContext(int width, int height, GlApi api, int multisamples)
    : width_(width), height_(height) {
  // The hint is set only when the environment names no driver, so an explicit choice wins.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return;
  }
  videoStarted_ = true;
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == GlApi::Es30 ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      api == GlApi::Es30 ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
  window_ = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window_ == nullptr) {
    // Some drivers have no multisampled configurations: plain pixels still test and measure.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  }
  if (window_ == nullptr) {
    error_ = std::string("no window: ") + SDL_GetError();
    return;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr)
    error_ = std::string(api == GlApi::Es30 ? "no GLES 3.0 context: " : "no GL 3.3 core context: ") + SDL_GetError();
}

// Undoes the constructor in reverse order and only as far as it got, since it can stop after any
// step.
GlOffscreenContext::~GlOffscreenContext() {
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlOffscreenContext::MakeCurrent() { SDL_GL_MakeCurrent(window_, context_); }

// GL leaves the back buffer undefined after a swap, so pixels should be read before this call.
void GlOffscreenContext::Present() { SDL_GL_SwapWindow(window_); }

// Reads from whichever context is current. GL returns the bottom row first, so rows are copied in
// reverse: with height 3, output row 0 comes from input row 2.
std::shared_ptr<Texture> GlOffscreenContext::ReadPixels() const {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<std::size_t>(height_));
  // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and the buffer
  // size is exact.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < height_; ++y)
    std::memcpy(topDown.data() + row * static_cast<std::size_t>(y),
                bottomUp.data() + row * static_cast<std::size_t>(height_ - 1 - y), row);
  return std::make_shared<Texture>(width_, height_, std::move(topDown), "screenshot");
}

bool GlOffscreenContext::SavePng(const std::string& path) {
  Picture picture{width_, height_, ReadPixels()->pixels()};
  // The picture is opaque whatever alpha the blending left behind.
  for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
  // The qualifier picks the free function; the bare name would find this method. It returns a
  // message on failure and nothing on success.
  auto problem = platform::SavePng(picture, path);
  if (problem) error_ = *problem;
  return !problem;
}

}  // namespace platform
