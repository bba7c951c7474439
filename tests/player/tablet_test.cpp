/*
 * Follows a fired tablet until it strikes a tagged wall or runs out of life, and looks at what it
 * leaves behind. Build must come first, since it sets the template that Fire copies and launches
 * along -z; FlyUntilGone then steps frames until the tablet's handle turns false. Whether the
 * tablet goes, and whether a burst appears, depends on the wall's tag, and its life is counted in
 * game time.
 */
#include "player/tablet.h"

#include <string>

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/objects/time.h"
#include "platform/rendering/trail_renderer.h"
#include "player/live_objects.h"

namespace {

using platform::Vector3;
using player_tests::LiveNamed;

class TabletTest : public fixtures::EngineTest {
 protected:
  // A tablet template as the character fires it, and a wall 2 units ahead carrying `wallTag`.
  void Build(const std::string& wallTag) {
    LoadScene([this, wallTag](platform::Scene& s) {
      auto& burst = s.CreateTemplate("Burst");
      auto& tablet = s.CreateTemplate("Tablet");
      tablet.tag = "Finish";
      tablet.AddComponent<platform::Rigidbody>().useGravity = false;
      tablet.AddComponent<platform::SphereCollider>().radius = 0.1f;
      tablet.AddComponent<Tablet>().partical = &burst;
      tablet.CreateChild("Glow").AddComponent<platform::TrailRenderer>();
      tabletTemplate = &tablet;
      // An empty tag builds no wall, so the tablet flies free.
      if (wallTag.empty()) return;
      auto& wall = s.CreateObject("Wall");
      wall.tag = wallTag;
      wall.transform().localPosition = {0, 0, -2};
      // The near face lies at -2 + 0.25 = -1.75, so a tablet of radius 0.1 touches it near z =
      // -1.65, after about 0.17 s at speed 10.
      wall.AddComponent<platform::BoxCollider>().size = {4, 4, 0.5f};
    });
  }
  platform::Handle<platform::GameObject> Fire() {
    auto& copy = platform::Instantiate(*tabletTemplate, Vector3{0, 0, 0}, platform::Quaternion{1, 0, 0, 0});
    copy.GetComponent<platform::Rigidbody>()->SetVelocity({0, 0, -10});
    return &copy;
  }
  // Runs frames until the tablet goes or `seconds` pass; returns where it was last seen.
  Vector3 FlyUntilGone(const platform::Handle<platform::GameObject>& tablet, double seconds) {
    Vector3 lastSeen{0, 0, 0};
    for (double t = 0; t < seconds && tablet; t += kFrame) {
      // Noted before the frame, as afterwards the tablet may be gone. A frame covers 10 / 60,
      // about 0.17 units, so the strike lies within the 0.25 the strike test allows.
      lastSeen = tablet->transform().position();
      Frames(1);
    }
    return lastSeen;
  }
  platform::GameObject* tabletTemplate = nullptr;
};

struct StrikeCase {
  std::string wallTag;
  bool tabletGoes;
  bool bursts;
};

class TabletStrikeTest : public TabletTest, public testing::WithParamInterface<StrikeCase> {};

TEST_P(TabletStrikeTest, ReactsOnlyToVirusesAndScenery) {
  const StrikeCase c = GetParam();
  Build(c.wallTag);
  auto tablet = Fire();
  const Vector3 lastSeen = FlyUntilGone(tablet, 1.0);
  EXPECT_EQ(!tablet, c.tabletGoes);
  const auto bursts = LiveNamed(engine, "Burst");
  ASSERT_EQ(bursts.size(), c.bursts ? 1u : 0u);
  if (!c.bursts) return;
  // The burst stands where the tablet struck, near the wall's face.
  EXPECT_NEAR(bursts[0]->transform().position().z, lastSeen.z, 0.25f);
  EXPECT_LT(bursts[0]->transform().position().z, -1.2f);
  EXPECT_EQ(bursts[0]->transform().parent(), nullptr);
}

// The tag doubles as the test's name suffix, so it has to be unique and fit for a test name.
INSTANTIATE_TEST_SUITE_P(Tags, TabletStrikeTest,
                         testing::Values(StrikeCase{"Enemy", true, false}, StrikeCase{"OtherObject", true, true},
                                         StrikeCase{"Player", false, false}, StrikeCase{"Shield", false, false},
                                         StrikeCase{"Finish", false, false}, StrikeCase{"Untagged", false, false}),
                         [](const testing::TestParamInfo<StrikeCase>& param) { return param.param.wallTag; });

TEST_F(TabletTest, TheBurstLastsOneAndAHalfSeconds) {
  Build("OtherObject");
  FlyUntilGone(Fire(), 1.0);
  ASSERT_EQ(LiveNamed(engine, "Burst").size(), 1u);
  const double struck = platform::Time::SinceStart();
  while (platform::Time::SinceStart() - struck < 1.4) Frames(1);
  EXPECT_EQ(LiveNamed(engine, "Burst").size(), 1u);
  // The loop stops at 1.4 s or up to a frame later; 12 frames add 0.2 s and pass the 1.5 s.
  Frames(12);
  EXPECT_TRUE(LiveNamed(engine, "Burst").empty());
}

TEST_F(TabletTest, ATabletThatStrikesNothingGoesAfterFiveSecondsOfGameTime) {
  Build("");
  auto tablet = Fire();
  Frames(290);  // 4.83 s
  EXPECT_TRUE(tablet);
  Frames(12);
  EXPECT_FALSE(tablet);
}

TEST_F(TabletTest, ItsLifeTimeWaitsWhileTheGameIsPaused) {
  Build("");
  auto tablet = Fire();
  Frames(150);  // 2.5 s
  platform::Time::SetTimeScale(0);
  Frames(600);  // 10 s of real time, none of game time
  EXPECT_TRUE(tablet);
  platform::Time::SetTimeScale(1);
  // Game time goes on from 2.5 s: 150 + 140 frames are 4.83 s, and the 12 after them reach 5.03 s.
  Frames(140);
  EXPECT_TRUE(tablet);
  Frames(12);
  EXPECT_FALSE(tablet);
}

}  // namespace
