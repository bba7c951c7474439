// A toxic run in the real main scene: its flag holds for the whole run, so no second run can
// start over it; with one run at a time, only its own thrower's death ends it early.
#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "platform/objects/scene.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "viruses/enemy.h"

namespace {

using ToxicInPlayTest = fixtures::MainSceneTest;

TEST_F(ToxicInPlayTest, ASecondToxicPickupWaitsUntilTheRunThatOutlivedThePickupEnds) {
  Boot();
  PressButton("PlayButton");
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().size() >= 2; }, 20));
  Player& player = *registry().player;
  player.targetPoints = 1000000;  // no pass under the run
  player.playerLife = 1e9f;       // nor a loss: nobody aims, the viruses come through
  PowerManager& powers = *registry().powerManager;
  powers.toxicPowerHowManyTimes = 2;
  powers.toxicRandomScore = 0;
  const std::size_t placed = powers.destroyGameObjectList.size();
  powers.Toxic_Power(0);
  ASSERT_EQ(powers.destroyGameObjectList.size(), placed + 1);
  // Collected at once: what the pickup does when a tablet strikes it.
  powers.Toxic();
  platform::Destroy(*powers.destroyGameObjectList.back());
  Frames(2);
  Enemy* thrower = nullptr;
  for (Enemy* virus : LiveViruses())
    if (virus->tempRandom == virus->ownIndex) thrower = virus;
  ASSERT_NE(thrower, nullptr) << "the drawn slot holds no virus with this seed";
  thrower->life = 1e9f;  // the character's straight shots must not end the run early
  const platform::Handle<Enemy> throwing = thrower;

  // 8 s: the pickup's 7 s lifetime is over, the 10 s run is not.
  RunUntil([] { return false; }, 8);
  EXPECT_TRUE(powers.toxicPowerActive);
  powers.toxicRandomScore = 0;  // a score past the second trigger
  powers.Toxic_Power(0);
  EXPECT_EQ(powers.destroyGameObjectList.size(), placed + 1) << "a second toxic run would start over the first";
  EXPECT_FALSE(throwing->isFollow) << "still throwing";

  RunUntil([] { return false; }, 3);
  EXPECT_FALSE(powers.toxicPowerActive);
  EXPECT_TRUE(throwing->isFollow) << "the run's end sends its thrower chasing again";
  EXPECT_EQ(throwing->tempRandom, 0) << "and it is no longer the thrower";
}

}  // namespace
