/*
 * Plays powers out against viruses standing in a scene and reads the results from the character's
 * life, virus speeds, live object names and log lines. The fixture tests build the scene, place
 * viruses in numbered slots, trigger a power on a virus, through the controller or through the
 * manager, and then step time forward. The slot number ties the pieces together: an index passed
 * to a throw or a speed-up reaches the virus placed under that number. The glow tests need none of
 * this; one calls a plain function and the other runs a small engine of its own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "flow/game_controller.h"
#include "platform/objects/engine.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "powers/power_virus_scene.h"
#include "viruses/enemy.h"
#include "viruses/toxic_throw.h"
#include "viruses/virus_glow.h"

namespace {

using fixtures::EventProbe;

class CharacterPowersTest : public power_fixtures::PowerVirusSceneTest {
 protected:
  // A thrower whose throw point is where its blob starts, so the arc ends on the character.
  Enemy& Thrower(platform::Vector3 at, int32_t slot) {
    Enemy& virus = Place(*smallVirus, at, slot);
    virus.toxicThrowPostion->transform().localPosition = {0, 2, 0};
    return virus;
  }
};

TEST_F(CharacterPowersTest, ToxicBlobLandsOnTheCharacterAfterOneSecondAndHurtsIt) {
  BuildPowers();
  Enemy& thrower = Thrower({0, 0, -5}, 1);
  Frames(1);
  // The index must equal the slot the thrower was placed in. The blob already exists when the call
  // returns, so it is counted before another frame runs.
  thrower.Toxic_Start(1);
  EXPECT_FALSE(thrower.isFollow);
  EXPECT_EQ(thrower.tempRandom, 1);
  ASSERT_EQ(CountNamed("Toxic Blob"), 1u);
  // The checks fall at 0.75 s and 1.25 s, on either side of the landing at one second, so neither
  // depends on the exact frame of the hit. One hit costs five points, 100 to 95.
  Seconds(0.75);
  EXPECT_FLOAT_EQ(player->playerLife, 100);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(player->playerLife, 95);
  EXPECT_EQ(CountNamed("Toxic Blob"), 0u);
}

TEST_F(CharacterPowersTest, ToxicBlobThatEndsTheCharactersLifeEndsTheGameOnce) {
  struct Case {
    const char* what;
    float life;
    bool lossNotYetReported;
    float lifeAfter;
    bool offerOpens;
  };
  const Case cases[] = {
      {"the last five points", 5, true, 0, true},
      {"life already gone and reported", 0, false, 0, false},
      {"plenty left", 60, true, 55, false},
  };
  BuildPowers();
  int32_t slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The canvas is shared by all cases, so it is closed first; otherwise the offer opened by the
    // first case would still show in the second.
    adsCanvas->SetEnabled(false);
    Enemy& thrower = Thrower({0, 0, -5}, ++slot);
    Frames(1);
    player->playerLife = c.life;
    player->oneTime = c.lossNotYetReported;
    thrower.Toxic_Start(slot);
    Seconds(1.5);
    EXPECT_FLOAT_EQ(player->playerLife, c.lifeAfter);
    EXPECT_EQ(adsCanvas->enabled(), c.offerOpens);
    EXPECT_EQ(CountNamed("Toxic Blob"), 0u);
    thrower.DestroyEnemy();
  }
}

TEST_F(CharacterPowersTest, ToxicRunWhoseThrowerIsKilledAtSecondFourThrowsFiveTimesAndNoEnd) {
  BuildPowers();
  Enemy& thrower = Thrower({0, 0, -5}, 1);
  Frames(1);
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  EventProbe<int32_t> ends(GameController::EnemyToxicsEnd);
  // With a limit of 1 the draw can only name slot 1, where the thrower stands.
  powers->toxicRandomNumber = 1;
  powers->toxicPowerActive = true;

  powers->Toxic();
  // The first throw comes at second 0, so four seconds hold the throws at 0, 1, 2, 3 and 4.
  Seconds(4);
  ASSERT_EQ(throws.Count(), 5u);
  for (int strike = 0; strike < 4; ++strike) thrower.DamageByPlayer(25);
  Frames(1);
  EXPECT_FALSE(powers->toxicPowerActive);
  EXPECT_TRUE(BadgeTexts().empty());
  // Twelve seconds after the start the ten-second run would be over, so a run that outlived its
  // thrower would show up here as more throws or an end event.
  Seconds(8);
  EXPECT_EQ(throws.Count(), 5u);
  EXPECT_EQ(ends.Count(), 0u);
}

TEST_F(CharacterPowersTest, SpeedUpMultipliesBySevenTenthsMoreForEachDraw) {
  // The factors compound: 1.7 * 1.7 = 2.89, and once more 1.7 gives 4.913.
  const std::pair<int, float> draws[] = {{1, 1.7f}, {2, 2.89f}, {3, 4.913f}};
  BuildPowers();
  for (const auto& [times, factor] : draws) {
    SCOPED_TRACE(times);
    Enemy& drawn = Place(*bigVirus, {4, 0, 4}, 1);
    Enemy& other = Place(*smallVirus, {-4, 0, 4}, 2);
    drawn.speed = 2;
    other.speed = 2;
    for (int draw = 0; draw < times; ++draw) controller->EnemySpeedIncrease(1.7f, 1);
    EXPECT_NEAR(drawn.speed, 2 * factor, 1e-4f);
    EXPECT_FLOAT_EQ(other.speed, 2);
    drawn.DestroyEnemy();
    other.DestroyEnemy();
    Frames(1);
  }
}

TEST_F(CharacterPowersTest, SpeedUpWithOneSlotSpeedsThatVirusUpThreeTimes) {
  BuildPowers();
  Enemy& virus = Place(*bigVirus, {4, 0, 4}, 1);
  virus.speed = 1;
  // A single slot forces each of the three draws of one check onto the same virus, so its speed
  // ends at 1.7 cubed.
  powers->concurrentEnemies = 1;
  powers->maxScore = 1000;
  powers->enemySpeedFastHowManyTimes = 1;
  powers->Enemy_Speed_Fast_Power(500);
  EXPECT_NEAR(virus.speed, 4.913f, 1e-4f);
  EXPECT_EQ(LogLinesStartingWith("Speed 1: ").size(), 3u);
  EXPECT_EQ(LogLinesStartingWith("Speed 1: ").front(), "Speed 1: 1");
}

TEST_F(CharacterPowersTest, ShieldCoatTakesATouchingVirusWithItsPoints) {
  BuildPowers({.virusSpeed = 3});
  Enemy& virus = Place(*bigVirus, {0, 0, -5}, 1);
  powers->Shield();
  // The limit of 3 s lies inside the coat's ten seconds, so the virus has to meet the coat while
  // it is still up.
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().empty(); }, 3));
  EXPECT_FLOAT_EQ(player->totalPoints, 20);
  EXPECT_FLOAT_EQ(player->playerLife, 100);
  (void)virus;
}

TEST_F(CharacterPowersTest, StopDuringAHealthRunLeavesNoHealingEffectAndHealsNoMore) {
  BuildPowers();
  player->playerLife = 30;
  powers->Player_Health();
  Seconds(2);
  // Healing starts at once, so two seconds bring three steps of five: 30 to 45.
  EXPECT_FLOAT_EQ(player->playerLife, 45);
  EXPECT_EQ(CountNamed("Healing"), 1u);
  powers->StopAllCoroutine();
  Frames(1);
  EXPECT_EQ(CountNamed("Healing"), 0u);
  EXPECT_TRUE(BadgeTexts().empty());
  Seconds(5);
  EXPECT_FLOAT_EQ(player->playerLife, 45);
}

TEST(VirusGlowTest, PingPongRisesToOneAndFallsBackEveryTwo) {
  // The value is the distance to the nearest even number, which also holds below zero: -0.5 gives
  // 0.5.
  const std::pair<double, float> points[] = {{0, 0}, {0.5, 0.5f}, {1, 1}, {1.5, 0.5f}, {2, 0}, {3, 1}, {4, 0}, {-0.5, 0.5f}};
  for (const auto& [x, t] : points) EXPECT_FLOAT_EQ(VirusGlow::PingPong(x), t) << x;
}

TEST(VirusGlowTest, GlowIsTheDefaultAtTheStartTheGlowAtTwoSecondsAndTheDefaultAgainAtFour) {
  platform::Engine engine;
  auto material = std::make_shared<platform::Material>();
  const platform::Color low{0.1f, 0.2f, 0.3f, 1};
  const platform::Color high{0.9f, 0.6f, 0.3f, 0.5f};
  engine.scenes().Register("Glow", [&](platform::Scene& s) {
    auto& glow = s.CreateObject("Glowing").AddComponent<VirusGlow>();
    glow.material = material;
    glow.defaultColor = low;
    glow.glowColor = high;
    glow.speed = 0.5f;
  });
  engine.scenes().LoadScene("Glow");
  // The load frame already adds a quarter second, so seven more reach 2 s, where 2 * 0.5 = 1 is
  // the peak; eight more reach 4 s, where the phase of 2 is back at the default. Blue is 0.3 in
  // both colors and could not tell them apart.
  const std::pair<int, platform::Color> checks[] = {{7, high}, {8, low}};  // quarter seconds: to 2 s, then to 4 s
  engine.RunFrame(0.25);  // the load
  for (const auto& [frames, expected] : checks) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(0.25);
    const platform::Color shown = material->GetColor(platform::Material::kEmissionColor);
    EXPECT_NEAR(shown.r, expected.r, 1e-5f);
    EXPECT_NEAR(shown.g, expected.g, 1e-5f);
    EXPECT_NEAR(shown.a, expected.a, 1e-5f);
  }
}

}  // namespace
