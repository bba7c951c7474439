/*
 * Exercises what the character does besides shooting: turning towards taps, spinning its model,
 * losing and regaining life, scoring, passing the level and bringing pickups. Turning tests queue
 * a tap and run a frame that reads it; life and score tests call the player's methods directly and
 * compare its fields and the display at once, with no frame between. The callback given to Start
 * changes the player before its set-up, which puts life back to 100, so tests that need another
 * life write it after Start. Points reach the score either through EnemiesKill, which also runs
 * the pickup checks, or by writing the total and refreshing the bar, which does not.
 */
#include "player/player.h"

#include <string>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "platform/interface/input.h"
#include "player/player_scene.h"

namespace {

using platform::Vector2;
using platform::Vector3;

class PlayerTest : public player_tests::PlayerSceneTest {
 protected:
  // Reports the press as new and held in the same frame, then runs the one frame that reads it.
  // `screen` is in pixels with y growing upwards: 960 is the top edge.
  void Tap(Vector2 screen) {
    engine().QueueInput([screen](platform::InputState& input) {
      input.pointerWentDown = true;
      input.pointerHeld = true;
      input.pointerPosition = screen;
    });
    Frames(1);
  }
  Vector3 Facing() { return player().transform().forward(); }
  float Angle(const platform::Quaternion& a, const platform::Quaternion& b) {
    // inverse(a) * b is the rotation leading from a to b; it is normalised because glm::angle
    // expects unit length and rounding may miss it. The result runs from 0 to 360, so q and -q,
    // though the same rotation, read as 360 apart.
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
  }
};

void ExpectDirection(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

struct TapCase {
  Vector2 screen;
  Vector3 facing;
};

class PlayerTapTest : public PlayerTest, public testing::WithParamInterface<TapCase> {};

// The camera stands behind and above the character: the right edge of the screen is world +x,
// the top of the screen lies far along -z, the bottom just behind the character (+z).
TEST_P(PlayerTapTest, ATapTurnsTheCharacterToFaceTheTappedFloorPoint) {
  Start();
  Tap(GetParam().screen);
  ExpectDirection(Facing(), GetParam().facing);
  ExpectDirection(player().targetRotation * platform::math::kLocalForward, GetParam().facing);
}

INSTANTIATE_TEST_SUITE_P(Taps, PlayerTapTest,
                         testing::Values(TapCase{{540, 480}, {1, 0, 0}}, TapCase{{0, 480}, {-1, 0, 0}},
                                         TapCase{{270, 960}, {0, 0, -1}}, TapCase{{270, 0}, {0, 0, 1}}));

// No tap is sent, so the target has to start as the placed rotation; a target left at identity
// would turn the character back during the three frames.
TEST_F(PlayerTest, StartsFacingWhereItWasPlaced) {
  const platform::Quaternion placed = platform::math::Euler({0, 70, 0});
  Start([placed](Player& p) { p.transform().SetRotation(placed); });
  Frames(3);
  EXPECT_LT(Angle(player().targetRotation, placed), 0.01f);
  EXPECT_LT(Angle(player().transform().rotation(), placed), 0.01f);
}

TEST_F(PlayerTest, ATapWhileTurningIsOffKeepsTheLastTarget) {
  Start([](Player& p) { p.rotationSpeed = 3; });  // a slow turn: 5 % of the way per frame
  Tap({540, 480});
  const platform::Quaternion aimed = player().targetRotation;
  player().rotationOnOff = false;
  Tap({0, 480});
  EXPECT_EQ(player().targetRotation, aimed);
  // Taps are ignored but the turn goes on. After 240 frames at 5 % each, 0.95^240 or about 0.0005
  // % of the way is left, well inside the tolerance.
  Frames(240);
  ExpectDirection(Facing(), {1, 0, 0});
}

TEST_F(PlayerTest, ARayThatMissesTheFloorKeepsTheLastTarget) {
  Start();
  Tap({540, 480});
  const platform::Quaternion aimed = player().targetRotation;
  // Level with the floor the centre ray runs parallel to it; the upper half looks away from it.
  cameraObject->transform().localPosition = {0, 1, 10};
  // glm takes w first, so this is the identity rotation: the camera looks level along -z.
  cameraObject->transform().SetRotation(platform::Quaternion{1, 0, 0, 0});
  for (Vector2 screen : {Vector2{270, 480}, Vector2{270, 900}, Vector2{500, 700}}) {
    Tap(screen);
    EXPECT_EQ(player().targetRotation, aimed) << screen.x << ", " << screen.y;
  }
  ExpectDirection(Facing(), {1, 0, 0});
}

TEST_F(PlayerTest, TheModelSpinsAboutItsUpAtRotationSpeedInTheNegativeSense) {
  Start();
  platform::Transform& model = player().character->transform();
  const platform::Quaternion before = model.localRotation;
  Frames(6);  // 0.1 s at 100 degrees a second
  // Taken in the model's own frame, so the axis found is the model's up and not the world's.
  const platform::Quaternion turned = glm::inverse(before) * model.localRotation;
  EXPECT_NEAR(glm::degrees(glm::angle(turned)), 10, 0.01f);
  // glm::angle gives a positive angle for this turn, so the negative sense shows in the axis,
  // which points down.
  EXPECT_NEAR(glm::axis(turned).y, -1, 1e-4f);
  // The character itself does not spin with its model.
  EXPECT_LT(Angle(player().transform().rotation(), platform::Quaternion{1, 0, 0, 0}), 0.01f);
}

struct DamageCase {
  float life;
  float damage;
  float after;
  std::string text;  // empty: the display is left alone
};

class PlayerDamageTest : public PlayerTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(PlayerDamageTest, DamageIsClampedAtZeroAndShownAsAPercentage) {
  const DamageCase c = GetParam();
  Start();
  player().playerLife = c.life;
  // Markers that match no expected result, so a display left alone can be told from one written
  // again.
  game().hud->playerHealthText->text = "untouched";
  game().hud->playerHealthFill->SetFillAmount(0.5f);
  EXPECT_FLOAT_EQ(player().PlayerHealthDecrease(c.damage), c.after);
  EXPECT_FLOAT_EQ(player().playerLife, c.after);
  if (c.text.empty()) {
    EXPECT_EQ(game().hud->playerHealthText->text, "untouched");
    EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), 0.5f);
  } else {
    EXPECT_EQ(game().hud->playerHealthText->text, c.text);
    EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), c.after / 100);
  }
  // Taking damage never reports the loss itself: that is the caller's business.
  EXPECT_TRUE(player().oneTime);
}

// Life 10 less 25 stops at 0, and 25 less 25 lands on it; both still write "0%". Starting from 0
// nothing is written, even for zero damage.
INSTANTIATE_TEST_SUITE_P(Damage, PlayerDamageTest,
                         testing::Values(DamageCase{100, 25, 75, "75%"}, DamageCase{100, 37.5f, 62.5f, "62.5%"},
                                         DamageCase{10, 25, 0, "0%"}, DamageCase{25, 25, 0, "0%"},
                                         DamageCase{0, 25, 0, ""}, DamageCase{0, 0, 0, ""}));

TEST_F(PlayerTest, FurtherDamageAtZeroReturnsZeroWithoutAnyUpdate) {
  Start();
  player().playerLife = 10;
  EXPECT_FLOAT_EQ(player().PlayerHealthDecrease(25), 0);
  EXPECT_EQ(game().hud->playerHealthText->text, "0%");
  game().hud->playerHealthText->text = "after the loss";
  EXPECT_FLOAT_EQ(player().PlayerHealthDecrease(25), 0);
  EXPECT_EQ(game().hud->playerHealthText->text, "after the loss");
  EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), 0);
}

struct HealCase {
  float life;
  int32_t amount;
  float after;
  std::string text;  // empty: the display is left alone
  float fill;
};

class PlayerHealTest : public PlayerTest, public testing::WithParamInterface<HealCase> {};

TEST_P(PlayerHealTest, HealingOnlyBelowFullAndWithoutAnUpperClamp) {
  const HealCase c = GetParam();
  Start();
  player().playerLife = c.life;
  game().hud->playerHealthText->text = "untouched";
  game().hud->playerHealthFill->SetFillAmount(0.5f);
  player().PlayerHealth_Increase(c.amount);
  EXPECT_FLOAT_EQ(player().playerLife, c.after);
  EXPECT_EQ(game().hud->playerHealthText->text, c.text.empty() ? "untouched" : c.text);
  EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), c.fill);
}

// The test for being full is made before adding: 99.5 still gains 5 and ends at 104.5, while 100
// gains nothing. The fill reads at most 1, so 103 and 104.5 both show a full bar. The last two
// rows expect the 0.5 marker.
INSTANTIATE_TEST_SUITE_P(Healing, PlayerHealTest,
                         testing::Values(HealCase{98, 5, 103, "103%", 1}, HealCase{50, 5, 55, "55%", 0.55f},
                                         HealCase{0, 5, 5, "5%", 0.05f}, HealCase{99.5f, 5, 104.5f, "104.5%", 1},
                                         HealCase{100, 5, 100, "", 0.5f}, HealCase{103, 5, 103, "", 0.5f}));

TEST_F(PlayerTest, BeforeTheFirstFrameTheDisplayIsHiddenEmptyAndAtFullHealth) {
  // An odd life is given before set-up, so reading 100 afterwards shows that set-up wrote it.
  Start([](Player& p) { p.playerLife = 3; });
  EXPECT_FALSE(Shown(game().hud->levelFillBarCanvas));
  EXPECT_FLOAT_EQ(game().hud->levelFill->fillAmount(), 0);
  EXPECT_FLOAT_EQ(player().playerLife, 100);
  EXPECT_EQ(game().hud->playerHealthText->text, "100%");
  EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), 1);
  EXPECT_TRUE(player().oneTime);
}

TEST_F(PlayerTest, AResetRearmsTheLossReport) {
  Start();
  player().PlayerHealthDecrease(100);
  player().oneTime = false;  // as a virus does when it reports the loss
  player().PlayerHelthReset();
  EXPECT_FLOAT_EQ(player().playerLife, 100);
  EXPECT_EQ(game().hud->playerHealthText->text, "100%");
  EXPECT_FLOAT_EQ(game().hud->playerHealthFill->fillAmount(), 1);
  EXPECT_TRUE(player().oneTime);
}

TEST_F(PlayerTest, AKillToExactlyTheTargetPassesTheLevel) {
  Start();
  fixtures::EventProbe<> over(GameController::Gameover);
  player().EnemiesKill(10, {1, 0, 1});
  // 10 + 19 = 29 points, one short of kTarget, must not end the level; the single point after it
  // must, so reaching the target is enough.
  player().EnemiesKill(19, {1, 0, 1});
  EXPECT_FLOAT_EQ(player().totalPoints, 29);
  EXPECT_NEAR(game().hud->levelFill->fillAmount(), 29.0f / kTarget, 1e-6f);
  EXPECT_EQ(over.Count(), 0u);
  EXPECT_FALSE(Shown(game().gameWinPanel->gameWinCanvas));
  player().EnemiesKill(1, {1, 0, 1});
  EXPECT_FLOAT_EQ(player().totalPoints, kTarget);
  EXPECT_FLOAT_EQ(game().hud->levelFill->fillAmount(), 1);
  EXPECT_EQ(over.Count(), 1u);
  EXPECT_TRUE(Shown(game().gameWinPanel->gameWinCanvas));
}

class PlayerPowerCheckTest : public PlayerTest {
 protected:
  // Only the thunder check can place anything: its pickup is due from a score of 10.
  void StartWithThunderAt10() {
    Start();
    PowerManager& powers = *game().powers;
    // With no uses left the other powers cannot place a pickup, so a counted "Pickup" has to be
    // the thunder one. The values are set after Start, so nothing set-up wrote to them remains.
    for (int32_t* count : {&powers.bombPowerHowManyTimes, &powers.speedSlowPowerHowManyTimes,
                           &powers.shieldPowerHowManyTimes, &powers.shootPowerHowManyTimes,
                           &powers.toxicPowerHowManyTimes, &powers.rocketPowerHowManyTimes,
                           &powers.enemySpeedFastHowManyTimes, &powers.playerHPowerHowManyTimes})
      *count = 0;
    powers.thundPowerHowManyTimes = 1;
    powers.thundPowerActive = false;
    powers.thundRandomScore = 10;
    powers.maxScore = 1000;
  }
  bool ThunderPlaced() { return game().powers->thundPowerActive; }
};

TEST_F(PlayerPowerCheckTest, TheChecksGetTheScoreTruncated) {
  StartWithThunderAt10();
  // The fraction tells truncating from rounding: 9.75 rounded would be 10 and place the pickup a
  // kill too early.
  player().totalPoints = 0.75f;
  player().EnemiesKill(9, {0, 0, 0});  // 9.75 reads as 9, short of the trigger
  EXPECT_FALSE(ThunderPlaced());
  EXPECT_EQ(Count("Pickup"), 0u);
  player().EnemiesKill(1, {0, 0, 0});  // 10.75 reads as 10
  EXPECT_TRUE(ThunderPlaced());
  EXPECT_EQ(Count("Pickup"), 1u);
  EXPECT_FLOAT_EQ(player().totalPoints, 10.75f);
}

TEST_F(PlayerPowerCheckTest, PointsFromElsewhereNeverRunTheChecks) {
  StartWithThunderAt10();
  // What the shield, the bomb and a rocket do with the points they win.
  player().totalPoints = 15;
  player().Earn_Points_Ui({0, 0, 0}, 15);
  player().Score_FillBarLevel_Update();
  EXPECT_FALSE(ThunderPlaced());
  EXPECT_NEAR(game().hud->levelFill->fillAmount(), 15.0f / kTarget, 1e-6f);
  // A kill worth nothing leaves the score at 15 but runs the checks, which shows the pickup was
  // due and that only the route kept it away.
  player().EnemiesKill(0, {0, 0, 0});
  EXPECT_TRUE(ThunderPlaced());
}

TEST_F(PlayerPowerCheckTest, LowLifeAfterDamageMayBringAHealthPickup) {
  StartWithThunderAt10();
  game().powers->playerHPowerHowManyTimes = 1;
  player().PlayerHealthDecrease(50);  // 50 left: not low yet
  EXPECT_FALSE(game().powers->playerHPowerActive);
  // 50 - 25 leaves 25, which counts as low, so the limit lies somewhere from 25 up to below 50.
  player().PlayerHealthDecrease(25);
  EXPECT_TRUE(game().powers->playerHPowerActive);
  EXPECT_EQ(Count("Pickup"), 1u);
}

TEST_F(PlayerTest, EveryKillFloatsItsPointsWhereItHappened) {
  Start();
  player().EnemiesKill(15, {2, 0.5f, -3});
  const auto labels = player_tests::LiveNamed(engine(), "Points");
  ASSERT_EQ(labels.size(), 1u);
  platform::GameObject& label = *labels[0];
  EXPECT_EQ(label.transform().parent(), nullptr);
  EXPECT_EQ(label.transform().position(), Vector3(2, 0.5f, -3));
  EXPECT_LT(Angle(label.transform().rotation(), platform::math::Euler({45, 90, 0})), 0.01f);
  EXPECT_EQ(label.GetComponentInChildren<platform::TextLabel>()->text, "+15");
}

TEST_F(PlayerTest, PointsFromElsewhereUpdateTheScoreBarToo) {
  Start();
  fixtures::EventProbe<> over(GameController::Gameover);
  player().totalPoints = 12;
  player().Score_FillBarLevel_Update();
  EXPECT_NEAR(game().hud->levelFill->fillAmount(), 12.0f / kTarget, 1e-6f);
  EXPECT_EQ(over.Count(), 0u);
  // Overshooting by 5 passes the level as well, and the event comes once.
  player().totalPoints = kTarget + 5;
  player().Score_FillBarLevel_Update();
  EXPECT_EQ(over.Count(), 1u);
}

}  // namespace
