#pragma once
// The OpenGL renderer: the 3D scene seen by the main camera, then the interface on top.
// Relies on a current OpenGL 3.3 core context (a GLES 3.0 one works too) made by the window;
// every GPU object it makes lives and dies with it and with that context.
// Limits: one directional light; shadows are soft discs on the floor, not shadow maps.
#include <memory>

namespace platform {

class Engine;

class GlRenderer {
 public:
  GlRenderer();  // needs a current GL 3.3 core context (libepoxy: #include <epoxy/gl.h>)
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  void Render(Engine& engine, int drawableWidth, int drawableHeight);  // 3D scene, then the interface

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
