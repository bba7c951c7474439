/*
 * Runs the rocket, bomb and thunder powers against placed viruses and checks who is hit, what is
 * paid and when the effects end; a first test checks the launch formula alone. The scene tests
 * call BuildPowers, place viruses in numbered slots and run a frame before using a power on them.
 * Rocket and bomb flags are set by hand, while Thund_Create raises its own. Viruses and rockets
 * may be freed while frames run, so handles or copied values are used where something has to
 * outlive them.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "flow/game_controller.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"
#include "powers/ballistic_arc.h"
#include "powers/power_virus_scene.h"
#include "powers/rocket_fire_power.h"
#include "viruses/enemy.h"

namespace {

using power_fixtures::PowerVirusSceneTest;

class AttackPowersTest : public PowerVirusSceneTest {};

// The horizontal speed is offset / time, the vertical one height / time plus half of gravity times
// time. First case: 6 / 1.5 = 4 across and 0 / 1.5 + 9.81 x 1.5 / 2 = 7.3575 up. Third: 3 and 4
// across, -2 + 4.905 = 2.905 up.
TEST(BallisticArcTest, LaunchCoversTheHorizontalOffsetAndReachesTheTargetHeightInTime) {
  struct Case {
    const char* what;
    platform::Vector3 target;
    platform::Vector3 origin;
    float time;
    platform::Vector3 expected;
  };
  const Case cases[] = {
      {"rocket, 6 away at the same height", {6, 1, 0}, {0, 1, 0}, 1.5f, {4, 7.3575f, 0}},
      {"rocket, diagonal and lower", {-3, 0, 4}, {0, 0.8f, 0}, 1.5f, {-2, -0.8f / 1.5f + 7.3575f, 8.0f / 3}},
      {"toxic, the worked figure", {3, 0, 4}, {0, 2, 0}, 1, {3, 2.905f, 4}},
      {"straight below: no horizontal speed", {0, -3, 0}, {0, 2, 0}, 1, {0, -5 + 4.905f, 0}},
      {"a hair off straight above: still none", {0.000001f, 5, 0}, {0, 2, 0}, 1, {0, 3 + 4.905f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const platform::Vector3 v = ballistic_arc::LaunchVelocity(c.target, c.origin, c.time, -9.81f);
    EXPECT_NEAR(v.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-4f);
  }
}

TEST_F(AttackPowersTest, VolleyLaunchesOneRocketPerVirusFromAboveTheCentreOnTheArc) {
  BuildPowers();
  const platform::Vector3 targets[] = {{6, 0, 0}, {0, 0, -6}};
  for (int slot = 1; slot <= 2; ++slot) Place(*bigVirus, targets[slot - 1], slot);
  Frames(1);
  powers->rocketPowerActive = true;

  powers->Rocket();
  std::vector<RocketFirePower*> rockets;
  for (Enemy* virus : LiveViruses()) {
    ASSERT_TRUE(virus->rocketFirePower);
    rockets.push_back(virus->rocketFirePower.Get());
    EXPECT_FALSE(virus->isFollow);
    EXPECT_NEAR(glm::length(virus->rocketFirePower->transform().position() - platform::Vector3{0, 1.5f, 0}), 0, 1e-5f);
  }
  ASSERT_EQ(rockets.size(), 2u);
  Frames(1);
  for (RocketFirePower* rocket : rockets) {
    const platform::Vector3 v = rocket->rb->velocity();
    // 6 units in 1.5 s give a speed of 4 whichever way the virus stands, so the length is compared
    // and not the components.
    EXPECT_NEAR(glm::length(platform::Vector3{v.x, 0, v.z}), 4, 1e-3f);
    EXPECT_NEAR(v.y, 7.3575f, 1e-3f);
  }
  // The arc passes close over each target: both go, with their points.
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().empty(); }, 2.5));
  EXPECT_FLOAT_EQ(player->totalPoints, 40);
  Seconds(5);
  EXPECT_FALSE(powers->rocketPowerActive);
}

TEST_F(AttackPowersTest, RocketStrikingAnotherVirusTakesItsOwnTargetAndPaysItsPoints) {
  BuildPowers();
  // Handles, not references: the target is freed during the test.
  platform::Handle<Enemy> target = &Place(*smallVirus, {6, 0, 0}, 1);
  platform::Handle<Enemy> struck = &Place(*bigVirus, {0, 0, -6}, 2);
  // Copied now, because the virus is gone when the score is compared.
  const auto targetPoints = static_cast<float>(target->points);
  Frames(1);
  target->RocketFire(player->playerCenterPostion);
  RocketFirePower& rocket = *target->rocketFirePower;
  Frames(1);
  // Put the rocket where the other virus stands, as a stray arc would.
  rocket.transform().SetPosition(struck->transform().position());
  Frames(2);

  EXPECT_FALSE(target);
  EXPECT_TRUE(struck);
  EXPECT_FLOAT_EQ(player->totalPoints, targetPoints);
  EXPECT_EQ(CountNamed("Rocket"), 0u);
}

TEST_F(AttackPowersTest, RocketWhoseTargetDiesInFlightVanishesAndPaysNothing) {
  BuildPowers();
  platform::Handle<Enemy> target = &Place(*bigVirus, {6, 0, 0}, 1);
  Frames(1);
  target->RocketFire(player->playerCenterPostion);
  Frames(10);
  ASSERT_EQ(CountNamed("Rocket"), 1u);
  for (int strike = 0; strike < 4; ++strike) target->DamageByPlayer(25);  // the tablets get there first
  // Read before the next frame, so it holds the kill's points; a change later would come from the
  // rocket.
  const float paidByTheKill = player->totalPoints;
  Frames(1);
  EXPECT_FALSE(target);
  Frames(1);
  EXPECT_EQ(CountNamed("Rocket"), 0u);
  // Twice the rocket's 1.5 s of flight, so a late hit would have shown.
  Seconds(3);
  EXPECT_FLOAT_EQ(player->totalPoints, paidByTheKill);
}

TEST_F(AttackPowersTest, BombPaysEveryVirusThenClearsThemWithItsLinesInOrder) {
  BuildPowers();
  for (int slot = 1; slot <= 4; ++slot) Place(slot % 2 ? *smallVirus : *bigVirus, {2.0f * slot, 0, 4}, slot);
  Frames(1);
  // Lines logged while the scene was built would spoil the exact comparison below.
  platform::Log::Clear();
  powers->bombPowerActive = true;

  powers->Bomb_Blast();
  Frames(1);

  std::vector<std::string> expected{"Hellloo4444444444444444444444"};
  // Four lines come from each virus in turn, before the next virus starts: with the opening line
  // and the closing four, 1 + 4 x 4 + 4 = 21.
  for (int virus = 0; virus < 4; ++virus)
    for (const char* line : {"Hellloo7777777777777777777777777", "Hellloo8888888888888888888888888",
                             "Hellloo9999999999999999999999999", "Hellloo0000000000000000000000000"})
      expected.push_back(line);
  for (const char* line : {"Hellloo5555555555555555555555", "Hellloo1111111111111111111", "Hellloo2222222222222222222",
                           "Hellloo6666666666666666666666"})
    expected.push_back(line);
  EXPECT_EQ(LogLinesStartingWith("Hellloo"), expected);
  EXPECT_FLOAT_EQ(player->totalPoints, 10 + 20 + 10 + 20);
  EXPECT_EQ(CountNamed("Points Label"), 4u);
  EXPECT_TRUE(LiveViruses().empty());
  Seconds(4.75);
  EXPECT_TRUE(powers->bombPowerActive);
  // With the single frame above, 5.02 s have passed since the blast.
  Seconds(0.25);
  EXPECT_FALSE(powers->bombPowerActive);
}

TEST_F(AttackPowersTest, ThunderFreezesTheViralsPresentOnlyAndThawsThemAfterFiveSeconds) {
  BuildPowers();
  std::vector<Enemy*> present;
  for (int slot = 1; slot <= 3; ++slot) present.push_back(&Place(*bigVirus, {2.0f * slot, 0, 4}, slot));
  Frames(1);

  powers->Thund_Create();
  EXPECT_TRUE(powers->thundPowerActive);
  Seconds(1);
  // Arrives a second into the run, so it must stay free: the viruses to freeze are picked when the
  // power starts.
  Enemy& late = Place(*smallVirus, {0, 0, -6}, 4);
  Frames(1);
  for (Enemy* virus : present) {
    EXPECT_FALSE(virus->isFollow);
    ASSERT_TRUE(virus->thundPowerGO);
    EXPECT_EQ(virus->thundPowerGO->transform().parent(), &virus->transform());
    EXPECT_FALSE(virus->enemyAnim->IsPlaying());
  }
  EXPECT_TRUE(late.isFollow);
  EXPECT_FALSE(late.thundPowerGO);
  // The badge shows the seconds left: 5 - 1 leaves 4.
  EXPECT_EQ(BadgeTexts(), std::vector<std::string>{"4"});

  Seconds(3.75);
  EXPECT_EQ(CountNamed("Thunder Coat"), 3u);
  Seconds(0.25);
  EXPECT_EQ(CountNamed("Thunder Coat"), 0u);
  for (Enemy* virus : present) {
    EXPECT_TRUE(virus->isFollow);
    EXPECT_TRUE(virus->enemyAnim->IsPlaying());
  }
  EXPECT_FALSE(powers->thundPowerActive);
  EXPECT_TRUE(BadgeTexts().empty());
}

TEST_F(AttackPowersTest, OverlappingThunderKeepsOneCoatAndThawsWhenTheLastRunEnds) {
  BuildPowers();
  Enemy& virus = Place(*bigVirus, {4, 0, 4}, 1);
  Frames(1);
  powers->Thund_Create();
  Seconds(3);
  powers->Thund_Create();
  Frames(1);
  EXPECT_EQ(CountNamed("Thunder Coat"), 1u);
  // 3 s, a frame and 2 s are past the first run's end at 5 s; the second, started at 3 s, lasts
  // until 8 s.
  Seconds(2);  // the first run is over
  EXPECT_FALSE(virus.isFollow);
  EXPECT_EQ(CountNamed("Thunder Coat"), 1u);
  EXPECT_TRUE(powers->thundPowerActive) << "the flag stays with the frozen viruses";
  Seconds(3);
  EXPECT_FALSE(powers->thundPowerActive);
  EXPECT_TRUE(virus.isFollow);
  EXPECT_EQ(CountNamed("Thunder Coat"), 0u);
}

TEST_F(AttackPowersTest, StopDuringThunderLeavesNoBadgeAndTheNextThunderStillThaws) {
  BuildPowers();
  powers->Thund_Create();
  Seconds(2);
  // Stopped 2 s into the run, so its own ending does not come; badge and flag have to be cleared
  // by the stop.
  powers->StopAllCoroutine();
  Frames(1);
  EXPECT_TRUE(BadgeTexts().empty());
  EXPECT_FALSE(powers->thundPowerActive);

  Enemy& virus = Place(*bigVirus, {4, 0, 4}, 1);
  Frames(1);
  powers->Thund_Create();
  // Anything left over from the stopped run, such as a count of runs, would keep this virus
  // frozen.
  Seconds(5);
  EXPECT_TRUE(virus.isFollow);
  EXPECT_FALSE(virus.thundPowerGO);
}

}  // namespace
