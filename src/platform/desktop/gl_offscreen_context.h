#pragma once
// A GL context without a visible window, for tests, benchmarks and screenshots: OpenGL 3.3 core
// as on the desktop or GLES 3.0 as on a phone, on SDL's offscreen video driver (unless
// SDL_VIDEODRIVER names another), 4x multisampled (or as asked) when the driver has it, with a hidden window of
// the given size to draw into. Limits: check Ready() before drawing; with several, MakeCurrent()
// picks the one drawn to.
#include <memory>
#include <string>

#include "platform/rendering/texture.h"

struct SDL_Window;

namespace platform {

enum class GlApi { Desktop33, Es30 };

class GlOffscreenContext {
 public:
  GlOffscreenContext(int width, int height, GlApi api = GlApi::Desktop33, int multisamples = 4);
  ~GlOffscreenContext();
  GlOffscreenContext(const GlOffscreenContext&) = delete;
  GlOffscreenContext& operator=(const GlOffscreenContext&) = delete;

  bool Ready() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void MakeCurrent();
  // Hands the picture over as a window would show it.
  void Present();
  // What has been drawn so far, rows from the top.
  std::shared_ptr<Texture> ReadPixels() const;
  // The same as a PNG file; false with the reason in error() when it cannot be written.
  bool SavePng(const std::string& path);

 private:
  int width_;
  int height_;
  bool videoStarted_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
};

}  // namespace platform
