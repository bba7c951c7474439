#pragma once
// What the frame loop needs from a window system: input at the start of a frame, a picture at
// its end, and whether the user asked to quit. The desktop backend is SDL2 with OpenGL; the
// headless one does nothing, for tests, benchmarks and the runner.
namespace platform {

class Engine;
struct InputState;

class FrameBackend {
 public:
  virtual ~FrameBackend() = default;
  virtual void PollInput(InputState& input) = 0;
  virtual void Draw(Engine& engine) = 0;
  virtual bool QuitRequested() const = 0;
};

}  // namespace platform
