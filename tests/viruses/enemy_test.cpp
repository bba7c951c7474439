/*
 * Checks how a virus takes strikes, touches the character, answers the controller's events and
 * settles its counters when it goes. Build sets up the shared scene, Place puts a virus at a
 * position with a slot index, and the tests then step frames so that physics, routines and
 * removals take effect. Strikes use real trigger colliders, while other behaviour is mainly
 * started through the controller, whose static events pick out a virus by its slot index where
 * only one is meant. Kill counters live in the global preferences, so they can still be read after
 * the virus, or even its scene, has gone.
 */
#include "viruses/enemy.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/number_text.h"
#include "platform/interface/device.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "viruses/virus_scene.h"

namespace {

using platform::Vector3;
using virus_fixtures::SceneSettings;

// One frame at 60 frames a second, about 0.0167 s, used to turn counted frames into seconds.
constexpr float kFrameDelta = static_cast<float>(1.0 / 60.0);

class EnemyTest : public virus_fixtures::VirusSceneTest {
 protected:
  // Tablets laid on the virus: real bodies tagged "Finish" that touch it in the next physics step.
  void Strike(Enemy& virus, int tablets = 1) {
    // Handles rather than pointers, because a strike may remove a tablet before the loop below
    // reaches it; Get then gives null and the tablet is skipped.
    std::vector<platform::Handle<platform::GameObject>> laid;
    for (int i = 0; i < tablets; ++i) {
      auto& tablet = scene().CreateObject("Test Tablet");
      tablet.tag = "Finish";
      tablet.transform().localPosition = virus.transform().position();
      auto& shape = tablet.AddComponent<platform::SphereCollider>();
      shape.radius = 0.2f;
      shape.isTrigger = true;
      laid.emplace_back(&tablet);
    }
    Frames(2);  // two frames always owe at least one physics step
    for (auto& tablet : laid)
      if (auto* object = tablet.Get()) platform::Destroy(*object);
    // One more frame lets the removals take effect before the caller checks anything.
    Frames(1);
  }

  // Lets the virus chase until it touches the character; the number of frames it took.
  int FramesUntilTouch(Enemy& virus, double seconds = 5) {
    // A touch shows either as lost life or as the start of a retreat. The second sign is needed
    // once life has reached 0 and can fall no further. The virus must not be in retreat when this
    // is called, because isBack would already be false and the wait would end without a new touch.
    const float lifeBefore = player->playerLife;
    int frames = 0;
    bool touched = RunUntil(
        [&] {
          ++frames;
          return player->playerLife < lifeBefore || !virus.isBack;
        },
        seconds);
    EXPECT_TRUE(touched) << "the virus never reached the character";
    return frames;
  }

  // Keeps just the speed lines, in the order logged, so that other output cannot upset a
  // comparison.
  static std::vector<std::string> SpeedLines() {
    std::vector<std::string> lines;
    for (const auto& text : platform::Log::Texts())
      if (text.starts_with("Speed ")) lines.push_back(text);
    return lines;
  }

  // The third value is the current run of kills, which a lost game sets back to 0; the fourth is
  // the total.
  static void SetCounters(int32_t small, int32_t big, int32_t row, int32_t high) {
    platform::Prefs::SetInt("SmallKill", small);
    platform::Prefs::SetInt("BigKill", big);
    platform::Prefs::SetInt("ConsequentlyKill", row);
    platform::Prefs::SetInt("HighKill", high);
  }
};

// Each strike takes 25 of 100 life. After the second, for example, the label reads "2 / 4", the
// bar is at 0.5 and life is 50. Points come with the kill alone, 20 for a big virus.
TEST_F(EnemyTest, FourthStrikeOfTwentyFiveKillsAfterTheLabelCountedOneTwoThree) {
  Build();
  Enemy& virus = Place(*bigVirus, {0, 0, -5}, 1);
  // The killing strike removes the virus and its label, so the handles are taken now; afterwards
  // they read as false instead of pointing at freed objects.
  platform::Handle<Enemy> handle = &virus;
  platform::Handle<platform::TextLabel> hits = virus.killText;
  platform::Handle<platform::FilledImage> bar = virus.image;
  platform::Handle<platform::GameObject> label = &virus.worldCanvas->gameObject();
  Frames(1);
  EXPECT_EQ(hits->text, "0 / 4");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);

  for (int strike = 1; strike <= 3; ++strike) {
    Strike(*handle);
    ASSERT_TRUE(handle) << "strike " << strike << " killed";
    EXPECT_EQ(hits->text, std::to_string(strike) + " / 4");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1 - 0.25f * static_cast<float>(strike));
    EXPECT_FLOAT_EQ(handle->life, 100 - 25.0f * static_cast<float>(strike));
  }
  EXPECT_FLOAT_EQ(player->totalPoints, 0);
  Strike(*handle);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(label);
  EXPECT_FLOAT_EQ(player->totalPoints, 20);
  EXPECT_EQ(CountNamed("Burst"), 1u);
}

// At 25 life either tablet is enough to kill. If the second one counted as well, there would be 20
// points, two labels, two bursts or a total of 2 kills.
TEST_F(EnemyTest, TwoTabletsInTheSameStepOnTheLastLifeKillOnce) {
  Build();
  Enemy& virus = Place(*smallVirus, {0, 0, -5}, 1);
  virus.life = 25;
  Frames(1);
  Strike(virus, 2);
  EXPECT_TRUE(LiveViruses().empty());
  EXPECT_FLOAT_EQ(player->totalPoints, 10);
  EXPECT_EQ(CountNamed("Points Label"), 1u);
  EXPECT_EQ(CountNamed("Burst"), 1u);
  EXPECT_EQ(platform::Prefs::GetInt("HighKill"), 1);
  EXPECT_EQ(spawner->counter, 0);
}

// The second number of the label is 100 divided by the integer part of the damage, rounded down. A
// damage of 33.9 counts as 33 and needs 3 hits, while 150 gives 0.
struct HitCounterCase {
  int32_t kills;
  float damage;
  std::string text;
  // Lets the test framework name a failing case by its numbers.
  friend std::ostream& operator<<(std::ostream& out, const HitCounterCase& c) {
    return out << c.kills << " hits of " << c.damage;
  }
};

class EnemyHitCounterTest : public EnemyTest, public testing::WithParamInterface<HitCounterCase> {};

TEST_P(EnemyHitCounterTest, ShowsHitsOverTheHitsNeeded) {
  Build();
  Enemy& virus = Place(*bigVirus, {0, 0, -5}, 1);
  // Called directly, so the hit count and the damage can be chosen freely without real strikes or
  // any loss of life.
  virus.Kill_Status(GetParam().kills, GetParam().damage);
  EXPECT_EQ(virus.killText->text, GetParam().text);
}

// The hit count is not capped at the hits needed: two hits of 100 read "2 / 1".
INSTANTIATE_TEST_SUITE_P(Damages, EnemyHitCounterTest,
                         testing::Values(HitCounterCase{0, 25, "0 / 4"}, HitCounterCase{3, 30, "3 / 3"},
                                         HitCounterCase{1, 33.9f, "1 / 3"}, HitCounterCase{2, 100, "2 / 1"},
                                         HitCounterCase{0, 150, "0 / 0"},
                                         // Below 1 the integer part is 0: read as one hit per point.
                                         HitCounterCase{1, 0.5f, "1 / 100"}));

// The flag and the coat are varied separately because either one must hold the virus in place; a
// retreat is expected only when both are missing.
struct StrikeCase {
  bool thunder;  // the scheduler's flag
  bool coated;   // the virus wears a thunder coat
  bool retreats;
  friend std::ostream& operator<<(std::ostream& out, const StrikeCase& c) {
    return out << (c.thunder ? "thunder" : "no thunder") << (c.coated ? ", coated" : "");
  }
};

class EnemyStrikeTest : public EnemyTest, public testing::WithParamInterface<StrikeCase> {};

TEST_P(EnemyStrikeTest, KnocksBackUnlessTheThunderCoatHolds) {
  Build(SceneSettings{.virusSpeed = 2});
  Enemy& virus = Place(*bigVirus, {0, 0, -6}, 1);
  Frames(1);
  // The retreat point lies behind the virus, which stands at z = -6, so a retreat shows as a
  // falling z.
  virus.Bind({0, 0, -9});
  powers->thundPowerActive = GetParam().thunder;
  if (GetParam().coated) virus.thundPowerGO = &scene().CreateObject("Coat");
  if (GetParam().thunder || GetParam().coated) virus.isFollow = false;  // what the thunder does to it
  const Vector3 before = virus.transform().position();
  Strike(virus);
  // The strike costs its 25 life in every case, even when the thunder prevents the knock-back.
  EXPECT_FLOAT_EQ(virus.life, 75);
  // Zero velocity is expected in both outcomes, so whether the virus retreated has to be read from
  // its position.
  EXPECT_EQ(virus.rigid->velocity(), Vector3(0, 0, 0));
  if (GetParam().retreats) {
    EXPECT_FALSE(virus.isFollow);
    EXPECT_FALSE(virus.isBack);
    EXPECT_LT(virus.transform().position().z, before.z);  // towards the spawn point at z = -9
  } else {
    // isFollow was already cleared above, so it is isBack staying true that shows no retreat
    // began.
    EXPECT_FALSE(virus.isFollow);
    EXPECT_TRUE(virus.isBack);
    EXPECT_NEAR(glm::distance(virus.transform().position(), before), 0, 1e-4f);
  }
}

// The flag alone and the coat alone (the flag cleared while the virus still wears its coat) each
// hold the virus.
INSTANTIATE_TEST_SUITE_P(Thunder, EnemyStrikeTest,
                         testing::Values(StrikeCase{false, false, true}, StrikeCase{true, true, false},
                                         StrikeCase{true, false, false}, StrikeCase{false, true, false}));

// The retreat runs at 5 units a second, not at the chase speed of 3. Over 0.2 s, about 12 frames,
// that makes roughly one unit.
TEST_F(EnemyTest, TouchRetreatsForAFifthOfASecondAtReverseSpeedThenChasesAgain) {
  Build(SceneSettings{.virusSpeed = 3});
  Enemy& virus = Place(*smallVirus, {0, 0, -3}, 1);
  const uint64_t buzzes = platform::Device::VibrationCount();
  FramesUntilTouch(virus);
  EXPECT_FLOAT_EQ(player->playerLife, 75);
  EXPECT_EQ(platform::Device::VibrationCount(), buzzes + 1);
  EXPECT_FALSE(virus.isFollow);

  int retreatFrames = 0;
  float travelled = 0;
  // The cap of 100 frames ends the loop if the virus never finishes its retreat; the time check
  // below then fails.
  while (!virus.isBack && retreatFrames < 100) {
    const float before = glm::distance(virus.transform().position(), virus.createPostion);
    Frames(1);
    // Counts the distance gained towards createPostion, so movement in another direction does not
    // pass for a retreat.
    travelled += before - glm::distance(virus.transform().position(), virus.createPostion);
    ++retreatFrames;
  }
  // The touch's own frame already stepped once; timeLeft runs out once it falls below zero.
  const float seconds = static_cast<float>(retreatFrames + 1) * kFrameDelta;
  EXPECT_GE(seconds, 0.2f - 1e-4f);
  // The countdown can end only on a frame boundary, hence up to one frame more than 0.2 s.
  EXPECT_LE(seconds, 0.2f + kFrameDelta + 1e-4f);
  EXPECT_NEAR(travelled, 5 * static_cast<float>(retreatFrames) * kFrameDelta, 0.15f);
  EXPECT_TRUE(virus.isFollow);
  // The countdown is refilled for the next touch; left at its spent value it would cut that
  // retreat short.
  EXPECT_FLOAT_EQ(virus.timeLeft, 0.2f);

  // This is the distance from the origin, which must shrink once the virus is chasing again.
  const float gap = glm::length(virus.transform().position());
  Frames(6);
  EXPECT_LT(glm::length(virus.transform().position()), gap);  // closing in again
}

// Life goes 100, 75, 50, 25, 0. The run of 9 kills survives the first three touches, and the
// fourth ends the game and sets it to 0.
TEST_F(EnemyTest, FourTouchesEndTheGameAndResetTheRunOfKillsOnce) {
  Build(SceneSettings{.virusSpeed = 4});
  platform::Prefs::SetInt("ConsequentlyKill", 9);
  Enemy& virus = Place(*smallVirus, {0, 0, -3}, 1);
  for (int touch = 1; touch <= 3; ++touch) {
    FramesUntilTouch(virus);
    EXPECT_FLOAT_EQ(player->playerLife, 100 - 25.0f * static_cast<float>(touch));
    EXPECT_EQ(platform::Prefs::GetInt("ConsequentlyKill"), 9);
    // The retreat has to finish first. While isBack is still false, the next FramesUntilTouch
    // would take the old touch for a new one.
    RunUntil([&] { return virus.isBack; }, 1);
  }
  EXPECT_FALSE(adsCanvas->enabled());
  FramesUntilTouch(virus);
  EXPECT_FLOAT_EQ(player->playerLife, 0);
  EXPECT_FALSE(player->oneTime);
  EXPECT_EQ(platform::Prefs::GetInt("ConsequentlyKill"), 0);
  EXPECT_TRUE(adsCanvas->enabled());  // the revive offer
  // After the losing touch the virus stands still: it neither chases nor starts a retreat.
  EXPECT_FALSE(virus.isFollow);
  EXPECT_TRUE(virus.isBack);

  // A virus arriving after the loss: it buzzes and bounces, the run of kills is not reset again.
  platform::Prefs::SetInt("ConsequentlyKill", 4);
  // Life is already 0 here, so FramesUntilTouch can notice this virus only by its retreat. The
  // counter was set to 4 just before so that a second reset would be visible.
  Enemy& late = Place(*bigVirus, {0, 0, 3}, 2);
  const uint64_t buzzes = platform::Device::VibrationCount();
  FramesUntilTouch(late);
  EXPECT_EQ(platform::Device::VibrationCount(), buzzes + 1);
  EXPECT_FALSE(late.isFollow);
  EXPECT_FALSE(late.isBack);
  EXPECT_EQ(platform::Prefs::GetInt("ConsequentlyKill"), 4);
}

// Right after the loss neither virus is following. The one in retreat still has its countdown to
// finish, and the end of that sets isFollow again, whereas nothing restarts the standing one.
TEST_F(EnemyTest, GameOverFreezesAVirusButOneInRetreatFinishesItAndChasesAgain) {
  Build(SceneSettings{.virusSpeed = 3});
  // Placed six units away so that it is still on its way when the nearer virus touches the
  // character.
  Enemy& standing = Place(*bigVirus, {6, 0, 0}, 1);
  Enemy& bouncing = Place(*smallVirus, {0, 0, -3}, 2);
  FramesUntilTouch(bouncing);
  ASSERT_FALSE(bouncing.isBack);
  controller->Game_Over(false);

  EXPECT_FALSE(standing.isFollow);
  EXPECT_EQ(standing.rigid->velocity(), Vector3(0, 0, 0));
  EXPECT_FALSE(standing.enemyAnim->IsPlaying());
  EXPECT_FALSE(bouncing.isFollow);
  EXPECT_FALSE(bouncing.isBack);

  // Compared exactly at the end: a frozen virus must not drift at all while the other one moves
  // on.
  const Vector3 frozenAt = standing.transform().position();
  ASSERT_TRUE(RunUntil([&] { return bouncing.isBack; }, 1));
  EXPECT_TRUE(bouncing.isFollow);
  const float gap = glm::length(bouncing.transform().position());
  Frames(6);
  EXPECT_LT(glm::length(bouncing.transform().position()), gap);
  EXPECT_EQ(standing.transform().position(), frozenAt);
}

// The ways a virus can go: shot by tablets, cleared for a replay, touched by a shield, or unloaded
// with its scene.
enum class Removal { Strikes, Clearing, Shield, Unload };

struct CounterCase {
  const char* name;
  bool small;
  Removal removal;
};

class EnemyCounterTest : public EnemyTest, public testing::WithParamInterface<CounterCase> {};

// Counting hangs on the removal, not on its cause. From 2, 5, 3 and 7, a small virus gives 3, 5, 4
// and 8, and a big one 2, 6, 4 and 8. The four different starting values make a mixed-up key show.
TEST_P(EnemyCounterTest, EveryRemovedVirusCountsItsKindTheRunAndTheTotal) {
  Build();
  SetCounters(2, 5, 3, 7);
  Enemy& virus = Place(GetParam().small ? *smallVirus : *bigVirus, {0, 0, -5}, 4);
  // One strike is then enough for the shot cases.
  virus.life = 25;
  Frames(1);
  switch (GetParam().removal) {
    case Removal::Strikes:
      Strike(virus);
      break;
    case Removal::Clearing:
      controller->Replay_DestroyEnemy();
      Frames(1);
      break;
    case Removal::Shield: {
      auto& coat = scene().CreateObject("Shield");
      coat.tag = "Shield";
      // The contact is handed over directly instead of waiting for the physics to find it, so the
      // shield object needs no collider.
      engine.world().DeliverContact(virus.gameObject(), {&coat, "Shield"});
      Frames(1);
      break;
    }
    case Removal::Unload:
      // An empty scene is enough: loading it takes the old scene away together with the virus.
      engine.scenes().Register("Elsewhere", [](platform::Scene&) {});
      engine.scenes().LoadScene("Elsewhere");
      Frames(1);
      break;
  }
  EXPECT_TRUE(LiveViruses().empty());
  EXPECT_EQ(platform::Prefs::GetInt("SmallKill"), GetParam().small ? 3 : 2);
  EXPECT_EQ(platform::Prefs::GetInt("BigKill"), GetParam().small ? 5 : 6);
  EXPECT_EQ(platform::Prefs::GetInt("ConsequentlyKill"), 4);
  EXPECT_EQ(platform::Prefs::GetInt("HighKill"), 8);
  // The spawner belongs to the scene that was unloaded, so its state can be checked only for the
  // other causes.
  if (GetParam().removal != Removal::Unload) {
    EXPECT_EQ(spawner->counter, 0);
    // The slot of the removed virus is given back. The list holds nothing else, as the spawner has
    // not filled its pool this early.
    EXPECT_EQ(spawner->enemyIndex, std::vector<int32_t>{4});
  }
}

INSTANTIATE_TEST_SUITE_P(Causes, EnemyCounterTest,
                         testing::Values(CounterCase{"SmallShot", true, Removal::Strikes},
                                         CounterCase{"BigShot", false, Removal::Strikes},
                                         CounterCase{"BigCleared", false, Removal::Clearing},
                                         CounterCase{"SmallShielded", true, Removal::Shield},
                                         CounterCase{"SmallUnloaded", true, Removal::Unload},
                                         CounterCase{"BigUnloaded", false, Removal::Unload}),
                         [](const auto& test) { return std::string(test.param.name); });

// The burst must outlive the virus, while the label, a separate object under another parent, must
// go along with it.
TEST_F(EnemyTest, AClearedVirusLeavesItsBurstForThreeSecondsAndTakesItsLabel) {
  Build();
  Enemy& virus = Place(*smallVirus, {2, 0, -5}, 1);
  platform::Handle<platform::GameObject> label = &virus.worldCanvas->gameObject();
  Frames(1);
  controller->Replay_DestroyEnemy();
  Frames(1);
  EXPECT_FALSE(label);
  EXPECT_TRUE(platform::Log::Contains("Hellloo1111111111111111111"));
  ASSERT_EQ(CountNamed("Burst"), 1u);
  Frames(170);  // under three seconds since the removal
  EXPECT_EQ(CountNamed("Burst"), 1u);
  // That makes 186 frames since the clearing, past the 180 that three seconds take.
  Frames(15);
  EXPECT_EQ(CountNamed("Burst"), 0u);
}

struct PointsLabelCase {
  const char* name;
  bool killed;
};

class EnemyPointsLabelTest : public EnemyTest, public testing::WithParamInterface<PointsLabelCase> {};

// The kill's label goes where the virus stands under its parent, the collected one where it is.
TEST_P(EnemyPointsLabelTest, PlacesThePointsLabel) {
  Build(SceneSettings{.parentVirusAt = {10, 0, 0}});
  Enemy& virus = Place(*bigVirus, {10, 0, -5}, 1);
  Frames(1);
  if (GetParam().killed) {
    virus.life = 25;
    Strike(virus);
  } else {
    controller->CollectThePointOfEnemy();
  }
  platform::GameObject* shown = nullptr;
  // The label is found by name among the world's objects; those already destroyed but still listed
  // are passed over.
  for (const auto& object : engine.world().objects())
    if (object->IsAlive() && object->name == "Points Label") shown = object.get();
  ASSERT_NE(shown, nullptr);
  // With its parent at x = 10, a virus at world (10, 0, -5) has the local position (0, 0, -5). The
  // two ways of scoring use different ones of these, and the shifted parent makes the difference
  // visible.
  const Vector3 expected = GetParam().killed ? Vector3(0, 0, -5) : Vector3(10, 0, -5);
  EXPECT_NEAR(glm::distance(shown->transform().position(), expected), 0, 1e-4f);
  EXPECT_EQ(shown->GetComponentInChildren<platform::TextLabel>()->text, "+20");
  EXPECT_FLOAT_EQ(player->totalPoints, 20);
}

INSTANTIATE_TEST_SUITE_P(Ways, EnemyPointsLabelTest,
                         testing::Values(PointsLabelCase{"Killed", true}, PointsLabelCase{"Collected", false}),
                         [](const auto& test) { return std::string(test.param.name); });

// Each virus logs all four steps before the next one starts, so the expected list is the same
// block twice. The points are 10 for the small and 20 for the big virus.
TEST_F(EnemyTest, CollectionLogsEachStepAndLeavesTheVirusAlive) {
  Build();
  Enemy& first = Place(*smallVirus, {0, 0, -5}, 1);
  Place(*bigVirus, {0, 0, 5}, 2);
  Frames(1);
  // Drops what building and placing logged, so that only the collection is compared.
  platform::Log::Clear();
  controller->CollectThePointOfEnemy();
  const std::vector<std::string> steps{"Hellloo7777777777777777777777777", "Hellloo8888888888888888888888888",
                                       "Hellloo9999999999999999999999999", "Hellloo0000000000000000000000000"};
  std::vector<std::string> expected;
  for (int virus = 0; virus < 2; ++virus) expected.insert(expected.end(), steps.begin(), steps.end());
  std::vector<std::string> seen;
  for (const auto& text : platform::Log::Texts())
    if (text.starts_with("Hellloo")) seen.push_back(text);
  EXPECT_EQ(seen, expected);
  EXPECT_FLOAT_EQ(player->totalPoints, 30);
  Frames(1);
  EXPECT_EQ(LiveViruses().size(), 2u);
  EXPECT_FLOAT_EQ(first.life, 100);
}

// The label is not a child of the virus, so it has to be moved after it every frame. The virus is
// shifted by hand here to show that the label catches up within one frame.
TEST_F(EnemyTest, TheLabelHoversAtItsHeightOverTheVirusUnderTheLabelParentFacingTheCamera) {
  Build();
  Enemy& virus = Place(*smallVirus, {3, 0, -4}, 1);
  platform::Transform& label = virus.worldCanvas->transform();
  Frames(1);
  EXPECT_EQ(label.parent(), &spawner->parentCanvas->transform());
  virus.transform().SetPosition({-2, 0.2f, 5});
  Frames(1);
  EXPECT_NEAR(glm::distance(label.position(), Vector3(-2, 0.35f, 5)), 0, 1e-4f);
  // Both vectors have length 1, so their dot product is the cosine of the angle between them;
  // above 0.999 means less than about 2.6 degrees apart.
  const Vector3 toCamera = glm::normalize(camera->transform().position() - label.position());
  EXPECT_GT(glm::dot(label.forward(), toCamera), 0.999f);
}

TEST_F(EnemyTest, FacesTheVirusParentWhileItMoves) {
  // The parent is moved off the origin so that facing it differs from facing the origin.
  Build(SceneSettings{.parentVirusAt = {0, 0, 4}, .virusSpeed = 1});
  Enemy& virus = Place(*smallVirus, {4, 0, -4}, 1);
  Frames(3);
  const Vector3 toParent = glm::normalize(spawner->parentVirus->transform().position() - virus.transform().position());
  EXPECT_GT(glm::dot(virus.transform().forward(), toParent), 0.999f);
}

// The virus under test has slot 3; raisedFor is the index sent with the event, and speed is the
// value expected afterwards.
struct SpeedCase {
  const char* name;
  int32_t raisedFor;
  int times;
  float speed;
};

class EnemySpeedTest : public EnemyTest, public testing::WithParamInterface<SpeedCase> {};

TEST_P(EnemySpeedTest, SpeedsUpOnlyTheVirusOfTheIndex) {
  Build(SceneSettings{.virusSpeed = 2});
  Enemy& virus = Place(*smallVirus, {0, 0, -5}, 3);
  platform::Log::Clear();
  for (int i = 0; i < GetParam().times; ++i) controller->EnemySpeedIncrease(1.7f, GetParam().raisedFor);
  EXPECT_FLOAT_EQ(virus.speed, GetParam().speed);
  std::vector<std::string> expected;
  float speed = 2;
  // Lines are expected only if the index matches. The product is built up in float, step by step,
  // so that rounding gives the same text: 2, 3.4, then 5.78 for two raises.
  for (int i = 0; i < GetParam().times && GetParam().raisedFor == 3; ++i) {
    expected.push_back("Speed 1: " + NumberText::General(speed));
    speed *= 1.7f;
    expected.push_back("Speed 2: " + NumberText::General(speed));
  }
  EXPECT_EQ(SpeedLines(), expected);
}

INSTANTIATE_TEST_SUITE_P(Indices, EnemySpeedTest,
                         testing::Values(SpeedCase{"Own", 3, 1, 2 * 1.7f}, SpeedCase{"OwnTwice", 3, 2, 2 * 1.7f * 1.7f},
                                         SpeedCase{"Other", 2, 1, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

// In float, 2 times 1.7 is not exactly 3.4; the log must show the short form without the stray
// digits.
TEST_F(EnemyTest, SpeedLogLinesUseTheShortFloatForm) {
  Build();
  Enemy& virus = Place(*smallVirus, {0, 0, -5}, 1);
  virus.speed = 2;
  platform::Log::Clear();
  virus.SpeedFast(1.7f, 1);
  EXPECT_EQ(SpeedLines(), (std::vector<std::string>{"Speed 1: 2", "Speed 2: 3.4"}));
}

TEST_F(EnemyTest, ToxicEndSendsOnlyItsIndexBackToTheChase) {
  Build();
  Enemy& thrower = Place(*smallVirus, {0, 0, -5}, 2);
  Enemy& other = Place(*bigVirus, {0, 0, 5}, 3);
  // Both viruses start out neither chasing nor ready to, so any flag that turns true was set by
  // the event.
  for (Enemy* virus : {&thrower, &other}) {
    virus->isFollow = false;
    virus->isBack = false;
  }
  controller->EnemyToxic_To_Player_End(2);
  EXPECT_TRUE(thrower.isFollow);
  EXPECT_TRUE(thrower.isBack);
  EXPECT_FALSE(other.isFollow);
  EXPECT_FALSE(other.isBack);

  // A thrower frozen by thunder meanwhile stays where it stands until its coat comes off.
  thrower.thundPowerGO = &scene().CreateObject("Coat");
  thrower.isFollow = false;
  controller->EnemyToxic_To_Player_End(2);
  EXPECT_FALSE(thrower.isFollow);
}

// A toxic run aimed at the slot of `thrower`, started as the toxic power starts one.
platform::RoutineHandle StartToxicRun(PowerManager& powers, Enemy& thrower) {
  powers.random = thrower.ownIndex;
  powers.toxicPowerActive = true;
  // The handle is stored on the manager and also returned, so a test can ask whether this very run
  // is still going.
  powers.Start_Stop_Toxic_Timer = powers.StartRoutine(powers.Toxic_Timer(10));
  thrower.tempRandom = thrower.ownIndex;  // what each throw of the run records
  return powers.Start_Stop_Toxic_Timer;
}

// The run is started for ten seconds and checked after half a second, so its end can only come
// from the thrower's death.
TEST_F(EnemyTest, TheThrowerDyingStopsTheToxicRun) {
  Build();
  Enemy& thrower = Place(*smallVirus, {0, 0, -5}, 2);
  Place(*bigVirus, {0, 0, 5}, 1);
  Frames(1);
  const platform::RoutineHandle run = StartToxicRun(*powers, thrower);
  Frames(30);
  ASSERT_TRUE(engine.routines().IsRunning(run));
  thrower.DestroyEnemy();
  Frames(1);
  EXPECT_FALSE(engine.routines().IsRunning(run));
  EXPECT_FALSE(powers->toxicPowerActive);
}

// The slot that the former thrower recorded is left over from an earlier run. Its death must not
// stop a run that is now aimed at slot 2.
TEST_F(EnemyTest, AFormerThrowerDyingLeavesTheNextVirusRunAlone) {
  Build();
  Enemy& former = Place(*smallVirus, {0, 0, -5}, 1);
  Enemy& current = Place(*bigVirus, {0, 0, 5}, 2);
  Frames(1);
  former.tempRandom = former.ownIndex;  // it threw in an earlier run
  controller->EnemyToxic_To_Player_End(former.ownIndex);
  const platform::RoutineHandle run = StartToxicRun(*powers, current);
  former.DestroyEnemy();
  Frames(30);
  EXPECT_TRUE(engine.routines().IsRunning(run));
  EXPECT_TRUE(powers->toxicPowerActive);
}

TEST_F(EnemyTest, ThunderCoatRemovalFreesTheVirus) {
  Build();
  Enemy& virus = Place(*smallVirus, {0, 0, -5}, 1);
  Frames(1);
  platform::Handle<platform::GameObject> coat = &scene().CreateObject("Coat");
  virus.thundPowerGO = coat;
  virus.isFollow = false;
  // Stopped by hand so that a playing animation at the end proves the coat's removal started it
  // again.
  virus.enemyAnim->Stop();
  powers->thundPowerActive = true;
  controller->ThundPowerCoatAllDestroy();
  Frames(1);
  EXPECT_FALSE(coat);
  EXPECT_TRUE(virus.isFollow);
  EXPECT_TRUE(virus.enemyAnim->IsPlaying());
  EXPECT_FALSE(powers->thundPowerActive);
}

TEST_F(EnemyTest, HearsTheEventsFromEnableUntilItGoes) {
  Build();
  using GC = GameController;
  const std::vector<std::function<std::size_t()>> subscribers{
      [] { return GC::Gameover.Count(); },           [] { return GC::ReplayDestroyEnemy.Count(); },
      [] { return GC::ThundPowerCoatDestroys.Count(); }, [] { return GC::ColllectEnemyPoints.Count(); },
      [] { return GC::EnemyToxicsEnd.Count(); },     [] { return GC::EnemySpeedFasts.Count(); }};
  std::vector<std::size_t> before;
  // Other objects may listen to the same events, so the counts are compared with this baseline and
  // not with fixed numbers.
  for (const auto& count : subscribers) before.push_back(count());
  platform::Handle<Enemy> virus = &Place(*smallVirus, {0, 0, -5}, 1);
  for (std::size_t i = 0; i < subscribers.size(); ++i) EXPECT_EQ(subscribers[i](), before[i] + 1) << "event " << i;
  virus->DestroyEnemy();
  Frames(1);
  ASSERT_FALSE(virus);
  for (std::size_t i = 0; i < subscribers.size(); ++i) EXPECT_EQ(subscribers[i](), before[i]) << "event " << i;
  // Raising after it went reaches nobody (a stale handler would touch freed memory).
  GC::ColllectEnemyPoints.Raise();
  GC::EnemySpeedFasts.Raise(1.7f, 1);
  GC::ReplayDestroyEnemy.Raise();
  EXPECT_FLOAT_EQ(player->totalPoints, 0);
  // The one kill is the virus's own removal; the events raised afterwards add neither a kill nor
  // points.
  EXPECT_EQ(platform::Prefs::GetInt("HighKill"), 1);
}

}  // namespace
