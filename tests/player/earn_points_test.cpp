/*
 * Checks how a floating label climbs and when it vanishes, by spawning copies of a template and
 * stepping frames. The height is tested at the start of a frame, before the move, so a label can
 * be seen above 1 for one frame.
 */
#include "player/earn_points.h"

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"

namespace {

using platform::Vector3;

class EarnPointsTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene([this](platform::Scene& s) {
      auto& points = s.CreateTemplate("Points");
      points.AddComponent<EarnPoints>().speed = 30;  // half a unit per frame
      label = &points;
    });
  }
  // The handle turns false once the object is destroyed, which is how the tests see that a label
  // is gone.
  platform::Handle<platform::GameObject> Spawn(Vector3 at, platform::Quaternion rotation = {1, 0, 0, 0}) {
    return &platform::Instantiate(*label, at, rotation);
  }
  platform::GameObject* label = nullptr;
};

// From 0.2 it goes to 0.7 and then 1.2; the third frame finds it above 1 and removes it.
TEST_F(EarnPointsTest, RisesUntilTheFrameThatBeginsAboveHeightOne) {
  auto copy = Spawn({0, 0.2f, 0});
  Frames(1);
  ASSERT_TRUE(copy);
  EXPECT_NEAR(copy->transform().localPosition.y, 0.7f, 1e-5f);
  Frames(1);
  ASSERT_TRUE(copy);
  EXPECT_NEAR(copy->transform().localPosition.y, 1.2f, 1e-5f);
  Frames(1);
  EXPECT_FALSE(copy);
}

TEST_F(EarnPointsTest, ALabelAboveHeightOneGoesInItsFirstFrame) {
  auto high = Spawn({0, 1.01f, 0});
  auto atOne = Spawn({0, 1, 0});  // not above 1: it still rises once
  Frames(1);
  EXPECT_FALSE(high);
  ASSERT_TRUE(atOne);
  EXPECT_NEAR(atOne->transform().localPosition.y, 1.5f, 1e-5f);
}

TEST_F(EarnPointsTest, RisesAlongItsOwnTiltedUp) {
  auto copy = Spawn({0, 0, 0}, platform::math::Euler({45, 90, 0}));
  const Vector3 up = copy->transform().up();
  // Without a real lean, a label that simply rose straight up would pass too.
  ASSERT_GT(std::abs(up.x) + std::abs(up.z), 0.5f);  // the tilt really leans it sideways
  Frames(1);
  const Vector3 moved = copy->transform().localPosition;
  EXPECT_NEAR(moved.x, up.x * 0.5f, 1e-5f);
  EXPECT_NEAR(moved.y, up.y * 0.5f, 1e-5f);
  EXPECT_NEAR(moved.z, up.z * 0.5f, 1e-5f);
}

}  // namespace
