/*
 * Advances real and scaled time once a frame and hands out the fixed physics steps that the scaled
 * time has earned. The Time functions read the current engine's clock.
 */
#include "platform/objects/time.h"

#include <algorithm>

#include "platform/objects/engine.h"

namespace platform {

void Clock::BeginFrame(double realSeconds) {
  double real = std::max(0.0, realSeconds);
  unscaledDeltaTime_ = static_cast<float>(std::min<double>(real, kMaxFrameTime));
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  // Real time gets the whole frame, uncapped: after a 1 s stall it grows by 1, scaled time by
  // 0.333 at scale 1.
  realTime_ += real;
  scaledTime_ += deltaTime_;
  physicsOwed_ += deltaTime_;
  ++frameCount_;
}

bool Clock::TakePhysicsStep() {
  // A hair of tolerance so that 0.02-long frames give one step each despite rounding.
  if (physicsOwed_ + 1e-7 < kFixedStep) return false;
  // The remainder carries over: 0.05 owed gives two steps and leaves 0.01 for the next frame.
  physicsOwed_ -= kFixedStep;
  return true;
}

float Time::DeltaTime() { return Engine::Current().clock().deltaTime(); }
float Time::UnscaledDeltaTime() { return Engine::Current().clock().unscaledDeltaTime(); }
float Time::TimeScale() { return Engine::Current().clock().timeScale(); }
void Time::SetTimeScale(float scale) { Engine::Current().clock().SetTimeScale(scale); }
double Time::SinceStart() { return Engine::Current().clock().time(); }
double Time::RealSinceStart() { return Engine::Current().clock().realTime(); }
uint64_t Time::FrameCount() { return Engine::Current().clock().frameCount(); }

}  // namespace platform
