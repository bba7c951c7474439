/*
 * Checks that the camera glides towards its target's depth, stays between its limits and keeps its
 * sideways and upward place. The scene is rebuilt for each case and stepped frame by frame.
 */
#include "player/follow_player.h"

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"

namespace {

using platform::Vector3;

struct FollowCase {
  float targetZ;
  float settlesAt;
};

class FollowPlayerTest : public fixtures::EngineTest, public testing::WithParamInterface<FollowCase> {
 protected:
  // The follower hangs under a rig that stands away from the origin, so its place in the rig's
  // frame differs from its place in the world.
  void Build(float targetZ) {
    // The rig's offset matters: a hero at depth 2 must bring the camera to 2 in the rig's frame,
    // which is 0 in the world. Mixing up the two frames would miss the expected value.
    LoadScene([this, targetZ](platform::Scene& s) {
      auto& hero = s.CreateObject("Hero");
      hero.transform().localPosition = {4, 0, targetZ};
      auto& rig = s.CreateObject("Rig");
      rig.transform().localPosition = {5, 3, -2};
      auto& camera = rig.CreateChild("Camera");
      camera.transform().localPosition = {1, 8, 0};
      auto& follow = camera.AddComponent<FollowPlayer>();
      follow.target = &hero;
      follow.minZ = -3;
      follow.maxZ = 3;
      follower = &follow;
    });
  }
  FollowPlayer* follower = nullptr;
};

TEST_P(FollowPlayerTest, OnlyTheDepthFollowsWithinItsLimits) {
  const FollowCase c = GetParam();
  Build(c.targetZ);
  platform::Transform& placement = follower->transform();
  // The camera starts at depth 0, so its first distance is the size of the goal itself.
  float previousGap = std::abs(c.settlesAt);
  for (int frame = 0; frame < 240; ++frame) {
    Frames(1);
    ASSERT_EQ(placement.localPosition.x, 1) << "frame " << frame;
    ASSERT_EQ(placement.localPosition.y, 8) << "frame " << frame;
    ASSERT_GE(placement.localPosition.z, follower->minZ);
    ASSERT_LE(placement.localPosition.z, follower->maxZ);
    const float gap = std::abs(c.settlesAt - placement.localPosition.z);
    ASSERT_LE(gap, previousGap) << "the glide never turns back";
    previousGap = gap;
  }
  EXPECT_NEAR(placement.localPosition.z, c.settlesAt, 1e-3f);
  // `pos` holds the goal after limiting, so a hero at 10 gives exactly 3, while the camera itself
  // only comes close.
  EXPECT_FLOAT_EQ(follower->pos.z, c.settlesAt);
}

INSTANTIATE_TEST_SUITE_P(Targets, FollowPlayerTest,
                         testing::Values(FollowCase{2, 2}, FollowCase{-1.5f, -1.5f}, FollowCase{10, 3},
                                         FollowCase{-10, -3}));

// A plain test on the parameterised fixture, so GetParam must not be called here; the depth is
// passed in directly.
TEST_F(FollowPlayerTest, GlidesRatherThanJumps) {
  Build(2);
  Frames(1);
  const float z = follower->transform().localPosition.z;
  // movementSpeed 2.5 at 60 frames a second: a 24th of the way in the first frame.
  EXPECT_NEAR(z, 2.0f / 24, 1e-6f);
}

}  // namespace
