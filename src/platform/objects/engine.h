#pragma once
// The engine: the one clock, the world of objects, the scene list, routines, physics and input,
// and the frame loop that runs them in a fixed order, written once in RunFrame:
//   read input, ending with the interface dispatch that runs the buttons' handlers;
//   before-first-frame steps; the physics steps the scaled time owes (each: physics-step
//   behaviours, simulate, contact steps, pending destructions); before-first-frame steps again,
//   for what physics made; frame steps; due routines; pending destructions; pending scene loads
//   (each: the old scene's destruction steps, the new objects' creation and enable steps);
//   before-first-frame steps once more, so nothing a load or the frame made is drawn unstarted;
//   draw.
// One engine runs at a time; behaviours reach it through the facades (Time, Input, Instantiate).
#include <functional>
#include <memory>
#include <vector>

#include "platform/objects/application.h"
#include "platform/rendering/frame_backend.h"
#include "platform/interface/input.h"
#include "platform/physics/physics.h"
#include "platform/objects/routine.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/objects/world.h"

namespace platform {

class Engine {
 public:
  // Without a backend the engine runs headless.
  explicit Engine(std::unique_ptr<FrameBackend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Running();

  void RunFrame(double realSeconds);
  bool QuitRequested() const { return backend_->QuitRequested() || Application::QuitRequested(); }

  // Scripted input: applied after the backend's own input at the start of the next frame.
  void QueueInput(std::function<void(InputState&)> change);

  Clock& clock() { return clock_; }

  // A screen with little motion (a menu) may ask for fewer frames than the window would run;
  // 0 asks for none. The window loop, or a browser's animation frames, honour it.
  void SetFrameRateLimit(int framesPerSecond) { frameRateLimit_ = framesPerSecond > 0 ? framesPerSecond : 0; }
  int frameRateLimit() const { return frameRateLimit_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return *scenes_; }
  RoutineScheduler& routines() { return *routines_; }
  PhysicsWorld& physics() { return *physics_; }
  InputState& input() { return input_; }
  FrameBackend& backend() { return *backend_; }

 private:
  int frameRateLimit_ = 0;
  void ReadInput();
  void RunPhysicsSteps();
  void DeliverContacts();

  Clock clock_;
  InputState input_;
  std::unique_ptr<FrameBackend> backend_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<std::function<void(InputState&)>> queuedInput_;
  Engine* previous_;
};

}  // namespace platform
