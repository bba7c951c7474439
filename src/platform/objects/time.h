#pragma once
// The one clock of the game, and the facade the behaviours read it through.
// Offers: scaled game time and real time, the time scale, frame time capped at 0.333 s so a
// stall cannot explode the physics, and the fixed physics step of 0.02 s: the steps the scaled
// time owes are taken one by one, none while the time scale is 0.
// Headless, the runner feeds a fixed frame time, so both clocks are virtual and runs repeat.
#include <cstdint>

namespace platform {

class Clock {
 public:
  static constexpr float kFixedStep = 0.02f;
  static constexpr float kMaxFrameTime = 0.333f;

  // Starts a frame that took `realSeconds` of real time.
  void BeginFrame(double realSeconds);
  // True while the scaled time owes another physics step; consumes it.
  bool TakePhysicsStep();

  float deltaTime() const { return deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return scaledTime_; }
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  uint64_t frameCount() const { return frameCount_; }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double scaledTime_ = 0;
  double realTime_ = 0;
  double physicsOwed_ = 0;
  float timeScale_ = 1;
  uint64_t frameCount_ = 0;
};

// What behaviours read; backed by the clock of the running engine.
class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return Clock::kFixedStep; }
  static float TimeScale();
  static void SetTimeScale(float scale);
  // Scaled game time since the application started.
  static double SinceStart();
  static double RealSinceStart();
  static uint64_t FrameCount();
};

}  // namespace platform
