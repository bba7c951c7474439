/*
 * Runs frames of chosen lengths and checks what the engine makes of them: scaled game time, real
 * time and physics steps of 0.02 seconds. A Counter in the scene tallies the callbacks, while the
 * clocks are read from Time before and after the frames.
 */
#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "fixtures/probe.h"
#include "platform/objects/scene.h"

namespace {

class Counter : public platform::Behaviour {
 public:
  int physicsSteps = 0;
  int frames = 0;
  void OnPhysicsStep() override { ++physicsSteps; }
  void OnFrame() override { ++frames; }
};

class ClockTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    LoadScene([this](platform::Scene& s) { counter = &s.CreateObject("c").AddComponent<Counter>(); });
    // Steps that ran while the scene loaded must not count.
    counter->physicsSteps = 0;
  }
  Counter* counter = nullptr;
};

// In the third case each frame adds 0.05 seconds: the first gives two steps and carries 0.01, the
// second gives three. At half speed a 0.02 frame adds 0.01, so every other frame steps.
TEST_F(ClockTest, PhysicsStepsFollowScaledTimeInFixedSteps) {
  struct Case {
    float timeScale;
    double frame;
    int frames;
    int expectedSteps;
  } cases[] = {
      {1, 1.0 / 60, 60, 50},  // one second
      {1, 0.02, 10, 10},      // one step a frame
      {1, 0.05, 2, 5},        // 2.5 steps a frame: the half carries over
      {0.5f, 0.02, 10, 5},
      {0, 1.0 / 60, 120, 0},  // none while paused
  };
  for (const auto& c : cases) {
    platform::Time::SetTimeScale(c.timeScale);
    counter->physicsSteps = 0;
    Frames(c.frames, c.frame);
    EXPECT_EQ(counter->physicsSteps, c.expectedSteps) << "scale " << c.timeScale << " frame " << c.frame;
    // Drain the carry so cases do not leak into each other.
    platform::Time::SetTimeScale(1);
    // The scale has to be back at 1 first, or after the paused case this frame would add no game
    // time. A step it causes is not counted, since each case zeroes the counter.
    Frames(1, 0.02 - 1e-4);
  }
}

TEST_F(ClockTest, AStallIsCappedAndRealTimeStillCounts) {
  double realBefore = platform::Time::RealSinceStart();
  double gameBefore = platform::Time::SinceStart();
  counter->physicsSteps = 0;
  engine.RunFrame(5.0);
  EXPECT_FLOAT_EQ(platform::Time::DeltaTime(), 0.333f);
  // 0.333 / 0.02 is 16.65, so sixteen steps, or one more with time carried over from before.
  EXPECT_LE(counter->physicsSteps, 17);
  EXPECT_NEAR(platform::Time::SinceStart() - gameBefore, 0.333, 1e-6);
  EXPECT_NEAR(platform::Time::RealSinceStart() - realBefore, 5.0, 1e-9);
}

TEST_F(ClockTest, ScaledAndRealClocksPartWaysWhilePaused) {
  platform::Time::SetTimeScale(0);
  double game = platform::Time::SinceStart();
  double real = platform::Time::RealSinceStart();
  // Compared as a difference, because SetUp zeroes only the physics count.
  int frames = counter->frames;
  Frames(30);
  EXPECT_EQ(platform::Time::SinceStart(), game);
  EXPECT_NEAR(platform::Time::RealSinceStart() - real, 0.5, 1e-9);
  EXPECT_EQ(platform::Time::DeltaTime(), 0.0f);
  EXPECT_NEAR(platform::Time::UnscaledDeltaTime(), 1.0 / 60, 1e-7);
  EXPECT_EQ(counter->frames - frames, 30) << "frame steps go on while paused";
}

}  // namespace
