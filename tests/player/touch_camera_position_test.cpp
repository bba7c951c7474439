#include "player/touch_camera_position.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/interface/input.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"

namespace {

using platform::Touch;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

constexpr float kFrameDelta = static_cast<float>(1.0 / 60.0);  // the fixture's frame

class TouchCameraPositionTest : public fixtures::EngineTest {
 protected:
  // A rig at (0, 10, 0) looking along -z: a horizontal drag moves the goal along z, a vertical
  // one along x.
  void Build(Vector3 eulerDegrees = {0, 0, 0}) {
    LoadScene([this, eulerDegrees](platform::Scene& s) {
      auto& rig = s.CreateObject("Rig");
      rig.transform().localPosition = {0, 10, 0};
      rig.transform().SetLocalEulerAngles(eulerDegrees);
      auto& touch = rig.AddComponent<TouchCameraPosition>();
      touch.minX = -5;
      touch.maxX = 5;
      touch.minZ = -4;
      touch.maxZ = 4;
      mover = &touch;
    });
    Frames(1);  // before-first-frame: the goal is where the rig stands
  }
  void Touches(std::vector<Touch> touches) {
    engine.QueueInput([touches](platform::InputState& input) { input.touches = touches; });
    Frames(1);
  }
  void Drag(Vector2 from, Vector2 to) {
    Touches({{0, from, TouchPhase::Began}});
    Touches({{0, to, TouchPhase::Moved}});
  }

  TouchCameraPosition* mover = nullptr;
};

TEST_F(TouchCameraPositionTest, TakesItsGoalFromWhereItStandsBeforeTheFirstFrame) {
  Build();
  EXPECT_EQ(mover->pos, Vector3(0, 10, 0));
}

struct DragCase {
  float dx;
  float dy;
  bool movesAlongDrag;  // false: the dead zone swallows it
};

class TouchDeadZoneTest : public TouchCameraPositionTest, public testing::WithParamInterface<DragCase> {};

TEST_P(TouchDeadZoneTest, HalfAPixelOrLessMovesNothingAlongThatAxis) {
  const DragCase c = GetParam();
  Build();
  Drag({100, 200}, {100 + c.dx, 200 + c.dy});
  // A rightward drag moves the goal against forward (-z), an upward one along right (+x).
  const float expectedZ = c.movesAlongDrag ? mover->sensitivity * c.dx * kFrameDelta : 0.0f;
  const float expectedX = c.movesAlongDrag ? mover->sensitivity * c.dy * kFrameDelta : 0.0f;
  EXPECT_NEAR(mover->pos.z, expectedZ, 1e-6f);
  EXPECT_NEAR(mover->pos.x, expectedX, 1e-6f);
  EXPECT_FLOAT_EQ(mover->pos.y, 10);
  EXPECT_EQ(mover->moveX == 0, !c.movesAlongDrag);
  EXPECT_EQ(mover->moveY == 0, !c.movesAlongDrag);
}

INSTANTIATE_TEST_SUITE_P(Drags, TouchDeadZoneTest,
                         testing::Values(DragCase{0.5f, 0.5f, false}, DragCase{-0.5f, -0.5f, false},
                                         DragCase{0.25f, -0.25f, false}, DragCase{0.625f, 0.625f, true},
                                         DragCase{-0.625f, -0.625f, true}, DragCase{40, -12, true}));

TEST_F(TouchCameraPositionTest, EachFrameMeasuresFromTheLastPositionOfTheFinger) {
  Build();
  // Four frames of 0.375 px each: a drag that measured from where the finger began would leave
  // the dead zone from the second frame on.
  Touches({{0, {100, 200}, TouchPhase::Began}});
  for (int step = 1; step <= 4; ++step) Touches({{0, {100 + 0.375f * static_cast<float>(step), 200}, TouchPhase::Moved}});
  EXPECT_EQ(mover->pos, Vector3(0, 10, 0));
  EXPECT_EQ(mover->firstPoint, Vector3(101.5f, 200, 0));
}

TEST_F(TouchCameraPositionTest, OnlyTheFirstTouchCounts) {
  Build();
  Touches({{0, {100, 200}, TouchPhase::Began}, {1, {300, 400}, TouchPhase::Began}});
  Touches({{0, {103, 200}, TouchPhase::Moved}, {1, {250, 350}, TouchPhase::Moved}});
  EXPECT_NEAR(mover->pos.z, mover->sensitivity * 3 * kFrameDelta, 1e-6f);
  EXPECT_FLOAT_EQ(mover->pos.x, 0);
  // A second finger moving while the first rests moves nothing.
  Touches({{0, {103, 200}, TouchPhase::Stationary}, {1, {200, 300}, TouchPhase::Moved}});
  EXPECT_NEAR(mover->pos.z, mover->sensitivity * 3 * kFrameDelta, 1e-6f);
  EXPECT_FLOAT_EQ(mover->pos.x, 0);
}

TEST_F(TouchCameraPositionTest, EndedAndStationaryTouchesChangeNothing) {
  Build();
  Touches({{0, {100, 200}, TouchPhase::Began}});
  Touches({{0, {180, 260}, TouchPhase::Stationary}});
  Touches({{0, {180, 260}, TouchPhase::Ended}});
  Touches({{0, {180, 260}, TouchPhase::Canceled}});
  EXPECT_EQ(mover->pos, Vector3(0, 10, 0));
  EXPECT_EQ(mover->firstPoint, Vector3(100, 200, 0));
}

TEST_F(TouchCameraPositionTest, GoalIsHeldInsideTheRectangleButItsHeightIsFree) {
  // Tilted down like a camera: forward leans towards the floor, so a drag also moves the height.
  Build({-45, 0, 0});
  Drag({100, 200}, {700, 900});
  const float heightAfterDrag = mover->pos.y;
  EXPECT_GT(heightAfterDrag, 10.5f);
  EXPECT_GT(mover->pos.x, mover->maxX);  // not yet clamped: that is the physics step's job
  Frames(1);
  EXPECT_FLOAT_EQ(mover->pos.x, mover->maxX);
  EXPECT_FLOAT_EQ(mover->pos.z, mover->maxZ);
  EXPECT_FLOAT_EQ(mover->pos.y, heightAfterDrag);
  // And the rig set off towards the clamped goal.
  EXPECT_GT(mover->transform().position().x, 0);
  EXPECT_GT(mover->transform().position().z, 0);
}

struct GlideCase {
  Vector3 start;
  Vector3 goal;
  Vector3 afterOneStep;
};

class TouchGlideTest : public TouchCameraPositionTest, public testing::WithParamInterface<GlideCase> {};

TEST_P(TouchGlideTest, EachPhysicsStepCoversFivePercentOfTheVectorGlide) {
  const GlideCase c = GetParam();
  Build();
  mover->transform().SetPosition(c.start);
  mover->pos = c.goal;
  engine.RunFrame(platform::Time::FixedDeltaTime());  // exactly one physics step
  const Vector3 at = mover->transform().position();
  EXPECT_NEAR(at.x, c.afterOneStep.x, 1e-4f);
  EXPECT_NEAR(at.y, c.afterOneStep.y, 1e-4f);
  EXPECT_NEAR(at.z, c.afterOneStep.z, 1e-4f);
}

const float kTurned = 4.5f * 3.14159265f / 180.0f;  // 5 % of a right angle

INSTANTIATE_TEST_SUITE_P(
    Glides, TouchGlideTest,
    testing::Values(
        // Same direction: 5 % of the length.
        GlideCase{{1, 0, 1}, {3, 0, 3}, {1.1f, 0, 1.1f}},
        // Same length, a right angle apart: turned by 4.5 degrees, the length kept.
        GlideCase{{2, 0, 0}, {0, 0, 2}, {2 * std::cos(kTurned), 0, 2 * std::sin(kTurned)}},
        // A goal outside the rectangle is clamped before the glide.
        GlideCase{{0, 0, 2}, {0, 0, 100}, {0, 0, 2.1f}}));

}  // namespace
