/*
 * Drives the power manager by direct calls and simulated time, and checks when pickups are placed,
 * how long they lie and what their runs do and undo. A score check compares the points with a
 * trigger, a remaining count and an active flag; placing spends one count, sets the flag and adds
 * an entry to destroyGameObjectList. The pickup then expires after seven real seconds, while a
 * collected power runs on a timer of its own with a badge counting down. Many tests overlap or cut
 * short such runs, because they share the character's force, the flags and the events.
 */
#include "powers/power_manager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "flow/game_controller.h"
#include "platform/objects/time.h"
#include "powers/power_scene.h"
#include "viruses/toxic_throw.h"

namespace {

using fixtures::EventProbe;
using Flag = bool PowerManager::*;
using Count = int32_t PowerManager::*;

class PowerManagerTest : public fixtures::PowerSceneTest {
 protected:
  // The bomb is not among these fields, since it is checked against Twenty_PerScore, and neither
  // is the health pickup, which depends on life.
  void SetTriggers(int32_t trigger) {
    PowerManager& p = powers();
    for (int32_t PowerManager::*field :
         {&PowerManager::thundRandomScore, &PowerManager::speedSlowRandomScore, &PowerManager::shieldRandomScore,
          &PowerManager::shootRandomScore, &PowerManager::toxicRandomScore, &PowerManager::rocketRandomScore,
          &PowerManager::enemySpeedFastRandomScore})
      p.*field = trigger;
  }

  static float DistanceToNearestAnchor(platform::Vector3 at) {
    float nearest = INFINITY;
    for (const platform::Vector3& anchor : kAnchors) nearest = std::min(nearest, glm::length(at - anchor));
    return nearest;
  }
};

// Lists the flags of the eight powers that have a pickup; the speed-up has none.
constexpr Flag kAllFlags[] = {&PowerManager::thundPowerActive,   &PowerManager::bombPowerActive,
                              &PowerManager::speedSlowPowerActive, &PowerManager::shieldPowerActive,
                              &PowerManager::shootPowerActive,   &PowerManager::toxicPowerActive,
                              &PowerManager::playerHPowerActive, &PowerManager::rocketPowerActive};

TEST_F(PowerManagerTest, OneKillPlacesEveryDuePickupInTheFixedOrderThenSpeedsUp) {
  PowerManager& p = powers();
  p.maxScore = 900;
  p.Twenty_PerScore = 800;
  p.concurrentEnemies = 3;
  SetTriggers(100);
  // Holds how many pickups were already listed at each speed-up event, which proves the order: 7
  // for each of the three events means all pickups came first.
  std::vector<std::size_t> placedAtSpeedUp;
  GameController::EnemySpeedFasts.Add(&placedAtSpeedUp, [&](float, int32_t) {
    placedAtSpeedUp.push_back(p.destroyGameObjectList.size());
  });

  Kill(850);
  // The listener refers to locals of this test, so it has to be removed before they go out of
  // scope.
  GameController::EnemySpeedFasts.Remove(&placedAtSpeedUp);

  EXPECT_EQ(LivingPickupNames(),
            (std::vector<std::string>{"Thund Pickup", "Bomb Pickup", "SpeedSlow Pickup", "Shield Pickup",
                                      "Shoot Pickup", "Toxic Pickup", "Rocket Pickup"}));
  EXPECT_EQ(placedAtSpeedUp, (std::vector<std::size_t>{7, 7, 7}));
  for (const auto& pickup : p.destroyGameObjectList)
    EXPECT_NEAR(DistanceToNearestAnchor(pickup->transform().position()), p.radius, 1e-4f) << pickup->name;
  // A trigger that fired is drawn anew between the score and maxScore, here 850 to 899.
  for (int32_t trigger : {p.thundRandomScore, p.speedSlowRandomScore, p.shieldRandomScore, p.shootRandomScore,
                          p.toxicRandomScore, p.rocketRandomScore, p.enemySpeedFastRandomScore}) {
    EXPECT_GE(trigger, 850);
    EXPECT_LT(trigger, 900);
  }
  // The bomb's threshold is not redrawn; only its count and flag hold it back.
  EXPECT_EQ(p.Twenty_PerScore, 800);
  // A kill does not place the health pickup, so its flag alone stays clear.
  for (Flag flag : kAllFlags) EXPECT_EQ(p.*flag, flag != &PowerManager::playerHPowerActive);
}

// One row per score check, with member pointers to the fields it reads and writes, so a single
// loop can test all of them against the same cases.
struct ScorePower {
  const char* name;
  void (PowerManager::*check)(int32_t);
  int32_t PowerManager::*trigger;
  Count count;
  Flag flag;     // none for the speed-up
  bool bounded;  // nothing at or above maxScore
};

const ScorePower kScorePowers[] = {
    {"Thund", &PowerManager::ThundPower, &PowerManager::thundRandomScore, &PowerManager::thundPowerHowManyTimes,
     &PowerManager::thundPowerActive, true},
    {"Bomb", &PowerManager::BombPower, &PowerManager::Twenty_PerScore, &PowerManager::bombPowerHowManyTimes,
     &PowerManager::bombPowerActive, false},
    {"SpeedSlow", &PowerManager::SpeedSlow_Power, &PowerManager::speedSlowRandomScore,
     &PowerManager::speedSlowPowerHowManyTimes, &PowerManager::speedSlowPowerActive, true},
    {"Shield", &PowerManager::Shield_Power, &PowerManager::shieldRandomScore, &PowerManager::shieldPowerHowManyTimes,
     &PowerManager::shieldPowerActive, true},
    {"Shoot", &PowerManager::Shoot_Power, &PowerManager::shootRandomScore, &PowerManager::shootPowerHowManyTimes,
     &PowerManager::shootPowerActive, true},
    {"Toxic", &PowerManager::Toxic_Power, &PowerManager::toxicRandomScore, &PowerManager::toxicPowerHowManyTimes,
     &PowerManager::toxicPowerActive, true},
    {"Rocket", &PowerManager::Rocket_Power, &PowerManager::rocketRandomScore, &PowerManager::rocketPowerHowManyTimes,
     &PowerManager::rocketPowerActive, true},
    {"SpeedUp", &PowerManager::Enemy_Speed_Fast_Power, &PowerManager::enemySpeedFastRandomScore,
     &PowerManager::enemySpeedFastHowManyTimes, nullptr, true},
};

// Each case is run for each power with its own expected result: bounded powers stop placing at
// maxScore, the bomb goes on above it.
TEST_F(PowerManagerTest, EachCheckPlacesFromItsTriggerUpToMaxScoreWhileCountAndFlagAllow) {
  struct Case {
    const char* what;
    int32_t points;
    int32_t count;
    bool alreadyActive;
    bool placedWhenBounded;
    bool placedUnbounded;
  };
  const Case cases[] = {
      {"below the trigger", 299, 1, false, false, false},
      {"at the trigger", 300, 1, false, true, true},
      {"just below maxScore", 899, 1, false, true, true},
      {"at maxScore", 900, 1, false, false, true},
      {"far above maxScore", 5000, 1, false, false, true},
      {"count spent", 500, 0, false, false, false},
      {"already lying", 500, 1, true, false, false},
  };
  PowerManager& p = powers();
  p.maxScore = 900;
  p.concurrentEnemies = 2;
  for (const ScorePower& power : kScorePowers) {
    for (const Case& c : cases) {
      // The speed-up has no flag, so it cannot be in the state this case needs.
      if (c.alreadyActive && power.flag == nullptr) continue;
      SCOPED_TRACE(std::string(power.name) + ", " + c.what);
      // Placing redraws the trigger and spends the count, so both are set again for each case.
      p.*power.trigger = 300;
      p.*power.count = c.count;
      if (power.flag != nullptr) p.*power.flag = c.alreadyActive;
      // The list keeps its entries from case to case, so only its growth is compared.
      const std::size_t placedBefore = p.destroyGameObjectList.size();

      (p.*power.check)(c.points);

      const bool placed = power.bounded ? c.placedWhenBounded : c.placedUnbounded;
      // The speed-up spends a count as well, although it adds no pickup to the list.
      EXPECT_EQ(p.*power.count, placed ? c.count - 1 : c.count);
      const bool hasPickup = power.flag != nullptr;
      EXPECT_EQ(p.destroyGameObjectList.size(), placedBefore + (placed && hasPickup ? 1 : 0));
      if (hasPickup) {
        EXPECT_EQ(p.*power.flag, placed || c.alreadyActive);
      }
      // The redraw includes the score itself and leaves out maxScore: at 899 points with a maximum
      // of 900 only 899 can come out.
      if (placed && power.bounded) {
        EXPECT_GE(p.*power.trigger, c.points);
        EXPECT_LT(p.*power.trigger, p.maxScore);
      } else {
        // Refused checks and the bomb leave the trigger as it was.
        EXPECT_EQ(p.*power.trigger, 300);
      }
    }
  }
}

TEST_F(PowerManagerTest, RedrawnTriggerEqualToTheScorePlacesAgainAtTheFirstKillAfterTheFlagClears) {
  PowerManager& p = powers();
  // One above the score used below, so the redraw has a single possible result.
  p.maxScore = 501;
  p.shieldRandomScore = 400;
  p.shieldPowerHowManyTimes = 3;

  p.Shield_Power(500);
  EXPECT_EQ(p.shieldRandomScore, 500);  // the draw from [500, 501)
  // At three seconds the flag is still set, so the next check is refused and the count stays at 2,
  // even though the score meets the trigger.
  Seconds(3);
  p.Shield_Power(500);
  EXPECT_EQ(p.shieldPowerHowManyTimes, 2);
  // Brings the time to seven seconds, when the pickup expires and the flag clears; the check that
  // follows takes the count to 1.
  Seconds(4);
  EXPECT_FALSE(p.shieldPowerActive);
  p.Shield_Power(500);
  EXPECT_EQ(p.shieldPowerHowManyTimes, 1);
  EXPECT_EQ(LivingPickupNames(), std::vector<std::string>{"Shield Pickup"});
}

TEST_F(PowerManagerTest, UncollectedPickupGoesAfterSevenRealSecondsAlsoWhilePaused) {
  PowerManager& p = powers();
  p.maxScore = 900;
  // With a scale of 0 game time stands still, so a lifetime measured in game time would never end.
  for (float scale : {1.0f, 0.0f}) {
    SCOPED_TRACE(scale);
    platform::Time::SetTimeScale(scale);
    p.shootRandomScore = 100;
    p.shootPowerHowManyTimes = 1;
    p.Shoot_Power(500);
    const platform::Handle<platform::GameObject> pickup = p.destroyGameObjectList.back();

    // The 28th quarter second is the one that reaches 7 s, so the pickup must outlast 27 of them.
    Frames(27, kQuarter);  // 6.75 s
    EXPECT_TRUE(pickup);
    EXPECT_TRUE(p.shootPowerActive);
    Frames(1, kQuarter);
    EXPECT_FALSE(pickup);
    EXPECT_FALSE(p.shootPowerActive);
  }
  // The scale is set through a static call and not tied to this scene, so it is put back.
  platform::Time::SetTimeScale(1);
}

// Two clocks run side by side: the flag follows the pickup placed at 0 s and clears at 7 s, while
// the run begun at 3 s ends at 13 s.
TEST_F(PowerManagerTest, CollectedPickupClearsItsFlagAtSevenWhileATenSecondRunLastsUntilThirteen) {
  struct Case {
    const char* power;
    std::function<void(PowerManager&)> place;
    std::function<void(PowerManager&)> collect;
    Flag flag;
    std::function<bool()> running;
  };
  PowerManager& p = powers();
  const Case cases[] = {
      {"shield", [](PowerManager& m) { m.Shield_Power(500); },
       [](PowerManager& m) { m.StartRoutine(m.Shield_Timer(m.shieldPowerTimer)); }, &PowerManager::shieldPowerActive,
       [this] { return LiveCopies("Shield Coat") == 1; }},
      {"shoot", [](PowerManager& m) { m.Shoot_Power(500); },
       [](PowerManager& m) { m.StartRoutine(m.Shoot_Timer(m.shootPowerTimer)); }, &PowerManager::shootPowerActive,
       [&p] { return p.shootStart; }},
  };
  p.maxScore = 900;
  SetTriggers(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.power);
    c.place(p);
    Seconds(3);
    // Stands in for a tablet: the pickup is removed and its timer started by hand, as no body
    // touches it here.
    platform::Destroy(*p.destroyGameObjectList.back());
    c.collect(p);
    Seconds(4);
    EXPECT_FALSE(p.*c.flag);
    EXPECT_TRUE(c.running());
    // From 7 s, 23 quarter seconds reach 12.75 s, still inside the run; one more frame ends it at
    // 13 s.
    Frames(23, kQuarter);  // 12.75 s
    EXPECT_TRUE(c.running());
    EXPECT_EQ(BadgeTexts(), std::vector<std::string>{"1"});
    Frames(1, kQuarter);
    EXPECT_FALSE(c.running());
    EXPECT_TRUE(BadgeTexts().empty());
  }
}

TEST_F(PowerManagerTest, EveryBadgeRunShowsItsSecondsDownToOneAndThenVanishes) {
  struct Case {
    const char* run;
    std::function<void(PowerManager&)> start;
    int seconds;
  };
  const Case cases[] = {
      {"speed slow", [](PowerManager& m) { m.Speed_Slow(); }, 5},
      {"shield", [](PowerManager& m) { m.Shield(); }, 10},
      {"shoot", [](PowerManager& m) { m.Shoot(); }, 10},
      {"toxic", [](PowerManager& m) { m.Toxic(); }, 10},
      {"player health", [](PowerManager& m) { m.Player_Health(); }, 5},
  };
  player().force = 30;
  platform::Time::SetTimeScale(0);  // badges count real seconds
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    c.start(powers());
    // The badge is read before each second passes, because it shows the full count from the moment
    // of the start: 5, 4, 3, 2, 1 and then nothing.
    for (int left = c.seconds; left >= 1; --left) {
      EXPECT_EQ(BadgeTexts(), std::vector<std::string>{std::to_string(left)});
      Seconds(1);
    }
    EXPECT_TRUE(BadgeTexts().empty());
  }
  platform::Time::SetTimeScale(1);
}

TEST_F(PowerManagerTest, SpeedSlowLowersTheForceForItsRunAndGivesItBack) {
  PowerManager& p = powers();
  player().force = 30;
  p.speedSlowPowerActive = true;
  p.Speed_Slow();
  EXPECT_FLOAT_EQ(player().force, 12);
  // 19 quarter seconds make 4.75 s, the last frame before the five-second run ends.
  Frames(19, kQuarter);
  EXPECT_FLOAT_EQ(player().force, 12);
  Frames(1, kQuarter);
  EXPECT_FLOAT_EQ(player().force, 30);
  EXPECT_FALSE(p.speedSlowPowerActive);
}

TEST_F(PowerManagerTest, OverlappingSpeedSlowRunsNeverLeaveTheForceLowered) {
  PowerManager& p = powers();
  player().force = 30;
  p.Speed_Slow();
  Seconds(2);
  p.Speed_Slow();
  // The second run divides the lowered force again: 30 / 2.5 / 2.5 = 4.8.
  EXPECT_FLOAT_EQ(player().force, 4.8f);
  Seconds(3);
  // The first run ends at 5 s and the full 30 is back, although the second lasts until 7 s. Its
  // end must then leave 30 alone and not multiply it up to 75.
  EXPECT_FLOAT_EQ(player().force, 30);
  Seconds(2);
  EXPECT_FLOAT_EQ(player().force, 30);
  // A later run starts from the restored force, not from a stale one.
  p.Speed_Slow();
  EXPECT_FLOAT_EQ(player().force, 12);
}

TEST_F(PowerManagerTest, OverlappingShieldRunsEachRemoveTheCoatTheyMade) {
  PowerManager& p = powers();
  p.Shield();
  Seconds(3);
  p.Shield();
  EXPECT_EQ(LiveCopies("Shield Coat"), 2);
  // At 10 s the first run is over and takes its own coat; the one in shieldCoatObj belongs to the
  // second run and stays until 13 s.
  Seconds(7);
  EXPECT_EQ(LiveCopies("Shield Coat"), 1);
  EXPECT_TRUE(p.shieldCoatObj);
  Seconds(3);
  EXPECT_EQ(LiveCopies("Shield Coat"), 0);
}

TEST_F(PowerManagerTest, OverlappingShootRunsKeepDoubleShotsUntilTheLastEnds) {
  PowerManager& p = powers();
  p.Shoot();
  Seconds(3);
  p.Shoot();
  Seconds(7);
  // The first run ended at 10 s, but the second holds the double shots until 13 s, and only its
  // badge is left, showing 3.
  EXPECT_TRUE(p.shootStart);
  EXPECT_EQ(BadgeTexts(), std::vector<std::string>{"3"});
  Seconds(3);
  EXPECT_FALSE(p.shootStart);
}

TEST_F(PowerManagerTest, HealthRunHealsFiveEverySecondFromCollectionWithItsEffect) {
  PowerManager& p = powers();
  player().playerLife = 30;
  p.playerHPowerActive = true;
  p.Player_Health();
  // The first five points come with the call itself. Steps at 0, 1, 2, 3 and 4 s make 30 + 25 =
  // 55, and the end at 5 s adds none.
  EXPECT_FLOAT_EQ(player().playerLife, 35);
  EXPECT_EQ(LiveCopies("Healing"), 1);
  Seconds(4);
  EXPECT_FLOAT_EQ(player().playerLife, 55);
  Seconds(1);
  EXPECT_FLOAT_EQ(player().playerLife, 55);
  EXPECT_EQ(LiveCopies("Healing"), 0);
  EXPECT_FALSE(p.playerHPowerActive);
}

TEST_F(PowerManagerTest, ToxicRunThrowsEverySecondFromCollectionThenRaisesItsEnd) {
  PowerManager& p = powers();
  p.toxicRandomNumber = 4;
  p.toxicPowerActive = true;
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  EventProbe<int32_t> ends(GameController::EnemyToxicsEnd);

  p.Toxic();
  EXPECT_GE(p.random, 1);
  EXPECT_LE(p.random, 4);
  EXPECT_EQ(throws.Count(), 1u);
  // Throws at seconds 0 to 9 make ten; the tenth second raises the end event instead of another
  // throw.
  Seconds(9);
  EXPECT_EQ(throws.Count(), 10u);
  EXPECT_EQ(ends.Count(), 0u);
  Seconds(1);
  EXPECT_EQ(throws.Count(), 10u);
  ASSERT_EQ(ends.Count(), 1u);
  EXPECT_EQ(std::get<0>(ends.raises[0]), p.random);
  // The thrower is drawn once per run, so throws and end event must all carry the same index.
  for (const auto& [index] : throws.raises) EXPECT_EQ(index, p.random);
  EXPECT_FALSE(p.toxicPowerActive);
}

TEST_F(PowerManagerTest, EarlyToxicEndStopsTheRunWithoutItsEndEventAndLeavesOtherRunsAlone) {
  PowerManager& p = powers();
  p.toxicRandomNumber = 3;
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  EventProbe<int32_t> ends(GameController::EnemyToxicsEnd);
  p.Shoot();
  p.toxicPowerActive = true;
  p.Toxic();
  Seconds(4);
  EXPECT_EQ(throws.Count(), 5u);

  // Cuts the toxic run short: flag and badge go, and the end event is not raised.
  p.EnemyDestroyAtStop_Cor();
  EXPECT_FALSE(p.toxicPowerActive);
  Seconds(1);
  // Both runs started together, so a toxic run still alive would show a second badge with the same
  // number.
  EXPECT_EQ(BadgeTexts(), std::vector<std::string>{"5"});  // the shoot run's badge only
  Seconds(10);
  EXPECT_EQ(throws.Count(), 5u);
  EXPECT_EQ(ends.Count(), 0u);
  EXPECT_TRUE(BadgeTexts().empty());
  EXPECT_FALSE(p.shootStart);
}

TEST_F(PowerManagerTest, EarlyToxicEndAfterTheRunHasEndedChangesNothing) {
  PowerManager& p = powers();
  p.toxicRandomNumber = 1;
  p.Toxic();
  Seconds(10);
  p.Shoot();
  // No toxic run is left to stop, and the shoot run started after it must not be stopped in its
  // place.
  p.EnemyDestroyAtStop_Cor();
  Seconds(1);
  EXPECT_EQ(BadgeTexts(), std::vector<std::string>{"9"});
  EXPECT_TRUE(p.shootStart);
}

TEST_F(PowerManagerTest, OverlappingToxicRunsEachKeepTheirThrower) {
  PowerManager& p = powers();
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  EventProbe<int32_t> ends(GameController::EnemyToxicsEnd);
  // The index is set by hand and the timer started directly, so that the two runs have different,
  // known throwers. The first has to keep index 1 after random changes to 2.
  p.random = 1;
  p.StartRoutine(p.Toxic_Timer(10));
  Seconds(3);
  p.random = 2;
  p.StartRoutine(p.Toxic_Timer(10));
  // At 12 s the first run has thrown at seconds 0 to 9 and the second at 3 to 12, ten each; only
  // the first has passed its end.
  Seconds(9);  // the first run has ended, the second is in its last second
  int fromFirst = 0;
  for (const auto& [index] : throws.raises) fromFirst += index == 1;
  EXPECT_EQ(fromFirst, 10);
  EXPECT_EQ(throws.Count(), 20u);
  ASSERT_EQ(ends.Count(), 1u);
  EXPECT_EQ(std::get<0>(ends.raises[0]), 1);
}

TEST_F(PowerManagerTest, StopEndsEveryRoutineAndLeavesNothingOfTheCutShortRuns) {
  PowerManager& p = powers();
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  EventProbe<int32_t> ends(GameController::EnemyToxicsEnd);
  p.maxScore = 900;
  p.Twenty_PerScore = 800;
  SetTriggers(100);
  // These counts are high enough to leave one each after the placements before the stop: thunder 3
  // - 2, shield 2 - 1, rocket 2 - 1.
  p.thundPowerHowManyTimes = 3;
  p.shieldPowerHowManyTimes = 2;
  p.rocketPowerHowManyTimes = 2;
  p.ThundPower(200);  // expires before the stop; its entry stays in the list
  Seconds(7);
  // The thunder check at 200 redrew its trigger to anywhere below 900, possibly above 850, so it
  // is lowered again for the kill.
  SetTriggers(100);
  Kill(850);
  p.playerHPowerHowManyTimes = 2;
  p.Player_Health_Power(10);
  player().force = 30;
  player().playerLife = 30;
  p.Speed_Slow();
  p.Shield();
  p.Shoot();
  p.Toxic();
  p.Player_Health();
  Seconds(2);
  const int32_t counts[] = {p.thundPowerHowManyTimes, p.bombPowerHowManyTimes,  p.speedSlowPowerHowManyTimes,
                            p.shieldPowerHowManyTimes, p.shootPowerHowManyTimes, p.toxicPowerHowManyTimes,
                            p.playerHPowerHowManyTimes, p.rocketPowerHowManyTimes, p.enemySpeedFastHowManyTimes};
  // Taken before the stop, which destroys the pickups but must neither drop their entries nor trip
  // over the one that had already expired.
  const std::size_t listed = p.destroyGameObjectList.size();
  const float lifeAtStop = player().playerLife;
  EXPECT_FALSE(BadgeTexts().empty());

  p.StopAllCoroutine();
  EXPECT_EQ(engine().routines().CountOwnedBy(p), 0u);
  for (Flag flag : kAllFlags) EXPECT_FALSE(p.*flag);
  EXPECT_FALSE(p.shootStart);
  // The stopped slow run can no longer give the force back by itself, so the stop has to restore
  // it.
  EXPECT_FLOAT_EQ(player().force, 30);
  Frames(1, kQuarter);
  EXPECT_TRUE(LivingPickupNames().empty());
  EXPECT_EQ(p.destroyGameObjectList.size(), listed);
  EXPECT_TRUE(BadgeTexts().empty());
  EXPECT_EQ(LiveCopies("Shield Coat"), 0);
  EXPECT_EQ(LiveCopies("Healing"), 0);

  const std::size_t throwsAtStop = throws.Count();
  // Longer than the longest run of ten seconds, so anything still scheduled would throw, heal or
  // change the force within this time.
  Seconds(15);
  EXPECT_EQ(throws.Count(), throwsAtStop);
  EXPECT_EQ(ends.Count(), 0u);
  EXPECT_FLOAT_EQ(player().playerLife, lifeAtStop);
  EXPECT_FLOAT_EQ(player().force, 30);
  const int32_t countsAfter[] = {p.thundPowerHowManyTimes, p.bombPowerHowManyTimes,  p.speedSlowPowerHowManyTimes,
                                 p.shieldPowerHowManyTimes, p.shootPowerHowManyTimes, p.toxicPowerHowManyTimes,
                                 p.playerHPowerHowManyTimes, p.rocketPowerHowManyTimes, p.enemySpeedFastHowManyTimes};
  // Stopping neither refunds nor spends counts.
  EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(countsAfter)));
  // The game goes on after a revive: the powers with counts left can come again.
  SetTriggers(100);
  Kill(850);
  // Only the powers with a count left return. The bomb's threshold of 800 is still met, so it is
  // its spent count that keeps it away.
  EXPECT_EQ(LivingPickupNames(), (std::vector<std::string>{"Thund Pickup", "Shield Pickup", "Rocket Pickup"}));
}

TEST_F(PowerManagerTest, SpeedUpDrawsEveryIndexSlotAndNothingOutside) {
  for (int32_t slots : {1, 4}) {
    SCOPED_TRACE(slots);
    PowerManager& p = powers();
    p.maxScore = 1000;
    p.concurrentEnemies = slots;
    p.enemySpeedFastHowManyTimes = 100;
    EventProbe<float, int32_t> speedUps(GameController::EnemySpeedFasts);
    for (int kill = 0; kill < 100; ++kill) {
      // Each check redraws the trigger, so it is put back to 0 to let the next one pass as well.
      p.enemySpeedFastRandomScore = 0;
      p.Enemy_Speed_Fast_Power(999);
    }
    EXPECT_EQ(p.enemySpeedFastHowManyTimes, 0);
    // Each of the 100 checks spends one count and raises three events.
    ASSERT_EQ(speedUps.Count(), 300u);
    std::set<int32_t> drawn;
    for (const auto& [factor, index] : speedUps.raises) {
      EXPECT_FLOAT_EQ(factor, 1.7f);
      drawn.insert(index);
    }
    // 300 draws make it practically certain that each of four slots comes up; the smallest and
    // largest index then show that the range is 1 to slots, both included.
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(slots));
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), slots);
    // The field keeps the index of the latest draw.
    EXPECT_EQ(std::get<1>(speedUps.raises.back()), p.randomEnemy);
  }
}

TEST_F(PowerManagerTest, HealthPickupComesAtALifeOfFortyOrLess) {
  struct Case {
    float life;
    int32_t count;
    bool alreadyLying;
    bool placed;
  };
  // The limit is 40 itself and is not rounded, so 40.5 places nothing. A life of 0 still places
  // one.
  const Case cases[] = {
      {40, 1, false, true}, {40.5f, 1, false, false}, {41, 1, false, false}, {0, 1, false, true},
      {20, 0, false, false}, {20, 1, true, false},
  };
  PowerManager& p = powers();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.life << " count " << c.count << " lying " << c.alreadyLying);
    p.playerHPowerHowManyTimes = c.count;
    p.playerHPowerActive = c.alreadyLying;
    const std::size_t before = p.destroyGameObjectList.size();
    p.Player_Health_Power(c.life);
    EXPECT_EQ(p.destroyGameObjectList.size(), before + (c.placed ? 1 : 0));
    EXPECT_EQ(p.playerHPowerHowManyTimes, c.placed ? c.count - 1 : c.count);
    EXPECT_EQ(p.playerHPowerActive, c.placed || c.alreadyLying);
  }
  EXPECT_EQ(p.destroyGameObjectList.back()->name, "Health Pickup");
}

TEST_F(PowerManagerTest, ResetActiveClearsOnlyTheNamedFlag) {
  // The shield answers to "Shied", while "Shield" clears nothing, so callers must pass the name
  // exactly as spelled here. Names are also case-sensitive. A null entry matches no flag, which
  // means all of them must stay set.
  const std::pair<const char*, Flag> named[] = {
      {"Thund", &PowerManager::thundPowerActive},   {"Bomb", &PowerManager::bombPowerActive},
      {"SpeedSlow", &PowerManager::speedSlowPowerActive}, {"Shied", &PowerManager::shieldPowerActive},
      {"Shoot", &PowerManager::shootPowerActive},   {"Toxic", &PowerManager::toxicPowerActive},
      {"PlayerHealthIncrease", &PowerManager::playerHPowerActive}, {"Rocket", &PowerManager::rocketPowerActive},
      {"Shield", nullptr}, {"thund", nullptr}, {"", nullptr},
  };
  PowerManager& p = powers();
  for (const auto& [name, cleared] : named) {
    SCOPED_TRACE(name);
    for (Flag flag : kAllFlags) p.*flag = true;
    p.ResetActive(name);
    for (Flag flag : kAllFlags) EXPECT_EQ(p.*flag, flag != cleared);
  }
}

TEST_F(PowerManagerTest, FlagsLeftSetInTheSceneAreClearedBeforeTheFirstFrame) {
  Restart();
  // The callback sets the flags while the game loads, as if they had been saved that way in the
  // scene, and the manager has to clear them itself.
  LoadGame([this](GameController&) {
    PowerManager& p = *game().powers;
    for (Flag flag : kAllFlags) p.*flag = true;
    p.shootStart = true;
  });
  for (Flag flag : kAllFlags) EXPECT_FALSE(powers().*flag);
  EXPECT_FALSE(powers().shootStart);
}

TEST_F(PowerManagerTest, VirusesGetTheirThunderCoatAndToxicFromTheScheduler) {
  PowerManager& p = powers();
  auto& virus = scene().CreateObject("Virus");
  virus.transform().SetPosition({5, 0, 0});

  const platform::Handle<platform::GameObject> coat = p.Enemy_Coat_Create(virus.transform());
  ASSERT_TRUE(coat);
  // Being a child of the virus, the coat moves with it. It sits one unit above: (5, 0, 0) becomes
  // (5, 1, 0).
  EXPECT_EQ(coat->transform().parent(), &virus.transform());
  EXPECT_NEAR(glm::length(coat->transform().position() - platform::Vector3{5, 1, 0}), 0, 1e-5f);

  const platform::Handle<ToxicThrow> toxic = p.EnemyThowToxic();
  ASSERT_TRUE(toxic);
  EXPECT_EQ(toxic->gameObject().name, "Toxic Throw");
  EXPECT_TRUE(toxic->gameObject().IsAlive());
}

}  // namespace
