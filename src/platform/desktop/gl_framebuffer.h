#pragma once
// An offscreen picture: a colour and a depth buffer of one size, drawn into like the window,
// its colour copied onto it pixel for pixel.
// Relies on a current GL 3.3 core or GLES 3.0 context; its buffers live and die with it.
#include "platform/desktop/gl_api.h"

namespace platform {

class GlFramebuffer {
 public:
  GlFramebuffer() = default;
  ~GlFramebuffer();
  GlFramebuffer(const GlFramebuffer&) = delete;
  GlFramebuffer& operator=(const GlFramebuffer&) = delete;

  // Draws go here from now on, at this size (the buffers are made again when it changes).
  // False when the driver refuses such buffers; then nothing is bound.
  bool Bind(int width, int height);
  // The colour onto `target` (a framebuffer name, 0 for the window's own) of the same
  // size, which is left bound for drawing.
  void CopyTo(GLuint target) const;

 private:
  void Release();

  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace platform
