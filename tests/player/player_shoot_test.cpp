/*
 * Drives the character's firing through a running scene and counts live objects by name to see
 * what a shot produced. A test first calls StartFacingRight, which fixes the facing, then
 * StartGame, then steps frames; the first tablet already exists when StartGame returns, while its
 * velocity is read a frame later. Time is measured in frames of 1/60 s, so waits are chosen just
 * before and just after a deadline. Settings that must affect the first shot are changed before
 * StartGame.
 */
#include <gtest/gtest.h>

#include "platform/physics/rigidbody.h"
#include "player/player.h"
#include "player/player_scene.h"

namespace {

using platform::Vector3;
using player_tests::LiveNamed;

class PlayerShootTest : public player_tests::PlayerSceneTest {
 protected:
  // The character faces +x; its model spins, which must not steer the tablets.
  void StartFacingRight(std::function<void(Player&)> more = {}) {
    Start([more](Player& p) {
      // Forward is local -z, so a yaw of -90 degrees turns it to +x. `more` runs afterwards and
      // sees the character already turned.
      p.transform().SetRotation(platform::math::Euler({0, -90, 0}));
      // An empty std::function throws when called, so the default has to be tested for.
      if (more) more(p);
    });
  }
  void StartGame() { game().controller->LetsGo_GameStartClick(); }
  static Vector3 Velocity(platform::GameObject& tablet) {
    return tablet.GetComponent<platform::Rigidbody>()->velocity();
  }
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(PlayerShootTest, TheFirstTabletLeavesAsTheGameStartsTheNextAfterTheFireRate) {
  StartFacingRight();
  const float fireRate = player().fireRate;
  ASSERT_FLOAT_EQ(fireRate, game().controller->currentLevelData.fireRatePlayer);
  EXPECT_EQ(Count("Tablet"), 0u);
  StartGame();
  EXPECT_EQ(Count("Tablet"), 1u);
  // The last frame that ends before the fire rate has passed still shows one tablet.
  const int framesBefore = static_cast<int>(fireRate / kFrame) - 1;
  // With zero or fewer frames the loop below would check nothing and still pass.
  ASSERT_GT(framesBefore, 0);
  for (int frame = 0; frame < framesBefore; ++frame) {
    Frames(1);
    ASSERT_EQ(Count("Tablet"), 1u) << "frame " << frame;
  }
  // Worked example: a rate of 0.51 s is 30.6 frames, so framesBefore is 30 - 1 = 29; two more make
  // 31, the first frame end past the rate.
  Frames(2);
  EXPECT_EQ(Count("Tablet"), 2u);
}

TEST_F(PlayerShootTest, EachShotFiresFromTheMuzzleAlongTheFacingWithItsEffects) {
  StartFacingRight();
  StartGame();
  auto tablets = LiveNamed(engine(), "Tablet");
  ASSERT_EQ(tablets.size(), 1u);
  platform::GameObject& tablet = *tablets[0];
  EXPECT_EQ(tablet.transform().parent(), nullptr);
  // Compared before any frame runs, because the launch moves the tablet away from the muzzle.
  ExpectNear(tablet.transform().position(), player().tabParent->transform().position());
  const auto sparks = LiveNamed(engine(), "Spark");
  const auto smokes = LiveNamed(engine(), "Smoke");
  ASSERT_EQ(sparks.size(), 1u);
  ASSERT_EQ(smokes.size(), 1u);
  EXPECT_EQ(sparks[0]->transform().parent(), &player().tabParent->transform());
  EXPECT_EQ(smokes[0]->transform().parent(), &player().tabParent->transform());
  Frames(1);
  // The launch is one physics step of the force: speed = force x 0.02 / mass.
  ExpectNear(Velocity(tablet), Vector3(1, 0, 0) * (kForce * 0.02f / kTabletMass));
}

TEST_F(PlayerShootTest, MuzzleEffectsGoAfterOneAndAHalfSeconds) {
  StartFacingRight();
  player().fireRate = 10;  // the level's set-up has written its own by now
  StartGame();
  Frames(87);  // 1.45 s
  EXPECT_EQ(Count("Spark"), 1u);
  EXPECT_EQ(Count("Smoke"), 1u);
  // 87 + 6 frames are 1.55 s, just past the effects' 1.5 s. The rate of 10 s keeps a second shot,
  // with fresh effects, out of this window.
  Frames(6);
  EXPECT_EQ(Count("Spark"), 0u);
  EXPECT_EQ(Count("Smoke"), 0u);
  EXPECT_EQ(Count("Tablet"), 1u);
}

TEST_F(PlayerShootTest, ADividedForceLaunchesAtThatShareOfTheSpeed) {
  StartFacingRight([](Player& p) { p.force = kForce / 2.5f; });
  StartGame();
  Frames(1);
  const auto tablets = LiveNamed(engine(), "Tablet");
  ASSERT_EQ(tablets.size(), 1u);
  ExpectNear(Velocity(*tablets[0]), Vector3(1, 0, 0) * (kForce * 0.02f / kTabletMass / 2.5f));
}

TEST_F(PlayerShootTest, DoubleShotsFireFromBothMuzzlesAlongTheFacing) {
  StartFacingRight();
  // Set before StartGame, since the first shot leaves inside that call.
  game().powers->shootStart = true;
  StartGame();
  const auto tablets = LiveNamed(engine(), "Tablet");
  ASSERT_EQ(tablets.size(), 2u);
  ExpectNear(tablets[0]->transform().position(), player().tabParent->transform().position());
  ExpectNear(tablets[1]->transform().position(), player().tabParentSecond->transform().position());
  // The second tablet brings no effects of its own.
  EXPECT_EQ(Count("Spark"), 1u);
  EXPECT_EQ(Count("Smoke"), 1u);
  Frames(1);
  for (auto* tablet : tablets) ExpectNear(Velocity(*tablet), Vector3(1, 0, 0) * (kForce * 0.02f / kTabletMass));
  game().powers->shootStart = false;
  // Waits out one more interval. With the flag cleared a single tablet joins the first two, 2 + 1
  // = 3, where a double shot would make 4.
  Frames(static_cast<int>(player().fireRate * 60) + 1);
  EXPECT_EQ(Count("Tablet"), 3u);
}

TEST_F(PlayerShootTest, AfterGameOverNoMoreTabletsButThoseInFlightLiveOn) {
  StartFacingRight();
  StartGame();
  EXPECT_TRUE(clip->IsPlaying());
  Frames(1);
  game().controller->Game_Over(false);
  EXPECT_FALSE(clip->IsPlaying());
  auto flying = LiveNamed(engine(), "Tablet");
  ASSERT_EQ(flying.size(), 1u);
  // A handle turns false once its object is destroyed, so it can still be asked after the tablet
  // is gone.
  platform::Handle<platform::GameObject> inFlight = flying[0];
  Frames(120);
  EXPECT_EQ(Count("Tablet"), 1u);
  EXPECT_TRUE(inFlight);
  Frames(200);  // past its five seconds
  EXPECT_FALSE(inFlight);
}

TEST_F(PlayerShootTest, AStartingGameHidesTheMenuAndShowsTheDisplay) {
  StartFacingRight();
  StartGame();
  EXPECT_FALSE(Shown(game().mainPanel->mainCanvas));
  EXPECT_TRUE(Shown(game().hud->levelFillBarCanvas));
}

TEST_F(PlayerShootTest, TabletsTakeTheColourChosenWhenTheCharacterWasEnabled) {
  StartFacingRight();
  const int index = player().bulletColorIndex;
  ASSERT_GE(index, 0);
  ASSERT_LT(index, static_cast<int>(player().bulletColor.size()));
  const platform::Color chosen = player().bulletColor[static_cast<std::size_t>(index)];
  // The colour sits on the template's trail, from which the fired copies take it, so the template
  // is compared first.
  EXPECT_EQ(player().tab->GetComponentInChildren<platform::TrailRenderer>()->color(), chosen);
  StartGame();
  const auto tablets = LiveNamed(engine(), "Tablet");
  ASSERT_EQ(tablets.size(), 1u);
  EXPECT_EQ(tablets[0]->GetComponentInChildren<platform::TrailRenderer>()->color(), chosen);
}

TEST_F(PlayerShootTest, ColourDrawsCoverTheWholeList) {
  // Re-enabling draws again; over many draws every colour turns up and none past the end.
  StartFacingRight();
  // One counter per colour. If five colours were drawn evenly, the chance that a given one stays
  // unseen in 200 draws would be 0.8^200, about 4e-20.
  std::vector<int> seen(player().bulletColor.size(), 0);
  for (int draw = 0; draw < 200; ++draw) {
    player().SetEnabled(false);
    player().SetEnabled(true);
    const int index = player().bulletColorIndex;
    ASSERT_GE(index, 0);
    ASSERT_LT(index, static_cast<int>(seen.size()));
    ++seen[static_cast<std::size_t>(index)];
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

}  // namespace
