/*
 * Checks when the spawner makes viruses, where it puts them and how it hands out their slot
 * numbers. Most tests fill the pool first, start the game through the controller or its event, and
 * let Watch step the frames and record each new virus. Waits end on frame boundaries, so the
 * expected times are ranges a few frames wide. Once the pool is filled, the free slots and those
 * of the living viruses together must always be the numbers from 1 to the concurrent count.
 */
#include "viruses/generate_virus.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/storage/prefs.h"
#include "viruses/virus_scene.h"

namespace {

using platform::Vector3;
using virus_fixtures::SceneSettings;

// Absorbs the rounding that builds up when many frame times are added.
constexpr double kSlack = 1e-6;

class GenerateVirusTest : public virus_fixtures::VirusSceneTest {
 protected:
  // The numbers are copied when the virus is first seen, so they stay readable after it has gone;
  // only the handle follows its life.
  struct Spawn {
    double time;
    platform::Handle<Enemy> virus;
    int32_t slot;
    Vector3 createPostion;
    Vector3 position;
  };

  void BuildAndFillPool(SceneSettings settings) {
    Build(settings);
    Frames(10);  // the pool is filled 0.1 s after the spawner's first frame
  }

  // Runs frames for `seconds`, noting every virus the spawner makes as it appears.
  void Watch(double seconds, std::vector<Spawn>& spawns) {
    // Without the slack, rounding could add a frame at the end. Watch(kFrame) has to run exactly
    // one.
    for (double t = 0; t < seconds - kSlack; t += kFrame) {
      const int32_t before = spawner->counter;
      const platform::Handle<Enemy> last = spawner->tempVirus;
      Frames(1);
      // If a virus goes and another arrives in the same frame, the counter ends where it began,
      // and only the changed handle gives the newcomer away.
      if (!(spawner->tempVirus == last) || spawner->counter > before) {
        Enemy& virus = *spawner->tempVirus;
        spawns.push_back({engine.clock().time(), &virus, virus.ownIndex, virus.createPostion, virus.transform().position()});
      }
    }
  }

  // The free slots and the slots of the living viruses together.
  std::vector<int32_t> AllSlots() {
    std::vector<int32_t> slots = spawner->enemyIndex;
    for (Enemy* virus : LiveViruses()) slots.push_back(virus->ownIndex);
    // Slots are freed in any order, so they are sorted to be compared with OneTo.
    std::sort(slots.begin(), slots.end());
    return slots;
  }

  static std::vector<int32_t> OneTo(int32_t n) {
    std::vector<int32_t> slots;
    for (int32_t i = 1; i <= n; ++i) slots.push_back(i);
    return slots;
  }
};

TEST_F(GenerateVirusTest, FillsThePoolWithOneToTheConcurrentCountAfterATenthOfASecond) {
  Build(SceneSettings{.concurrentEnemy = 5});
  // Four frames are about 0.07 s, before the pool is filled; eight are about 0.13 s, after it.
  Frames(4);
  EXPECT_TRUE(spawner->enemyIndex.empty());
  Frames(4);
  EXPECT_EQ(spawner->enemyIndex, OneTo(5));
}

TEST_F(GenerateVirusTest, SpawnsHalfASecondAfterTheStartThenOneEveryIntervalUpToTheLimit) {
  BuildAndFillPool(SceneSettings{.concurrentEnemy = 5, .generateTime = 2});
  const double start = engine.clock().time();
  controller->LetsGo_GameStartClick();
  std::vector<Spawn> spawns;
  // The fifth virus is due at 8.5 s. Watching until 13 s leaves time for two more, which would
  // show if the limit did not hold.
  Watch(13, spawns);
  ASSERT_EQ(spawns.size(), 5u);
  for (std::size_t i = 0; i < spawns.size(); ++i) {
    // Each wait ends in the first frame at or after its due time, so lateness adds up a frame a spawn.
    const double due = start + 0.5 + 2.0 * static_cast<double>(i);
    EXPECT_GE(spawns[i].time, due - kSlack) << "spawn " << i;
    EXPECT_LE(spawns[i].time, due + static_cast<double>(i + 1) * kFrame + kSlack) << "spawn " << i;
  }
  EXPECT_EQ(spawner->counter, 5);

  // Long after the last pause: a freed place is filled in the first frame that sees it free.
  const double freedAt = engine.clock().time();
  // The last spawn was more than four seconds ago, so its two-second pause is over and only the
  // missing place held the spawner back.
  spawns.front().virus->DestroyEnemy();
  std::vector<Spawn> refill;
  Watch(3 * kFrame, refill);
  ASSERT_EQ(refill.size(), 1u);
  EXPECT_LE(refill[0].time, freedAt + kFrame + kSlack);
  EXPECT_FALSE(spawns.front().virus);
  EXPECT_EQ(spawner->counter, 5);

  // Right after a spawn: the place waits for the pause to run out.
  spawns[1].virus->DestroyEnemy();
  std::vector<Spawn> late;
  Watch(2.5, late);
  ASSERT_EQ(late.size(), 1u);
  // The pause is counted from the refill, not from the moment the place became free.
  EXPECT_GE(late[0].time, refill[0].time + 2 - kSlack);
  EXPECT_LE(late[0].time, refill[0].time + 2 + 2 * kFrame);
}

// The free slots work as a queue: spawning takes from the front and a removed virus puts its slot
// at the back. Slot 3 is freed before slot 1, so it is also handed out first.
TEST_F(GenerateVirusTest, HandsOutUnusedSlotsFirstThenFreedOnesInTheOrderFreed) {
  BuildAndFillPool(SceneSettings{.concurrentEnemy = 5, .generateTime = 0.1f});
  controller->LetsGo_GameStartClick();
  std::vector<Spawn> spawns;
  Watch(1.2, spawns);
  ASSERT_EQ(spawns.size(), 5u);
  std::vector<int32_t> slots;
  for (const Spawn& spawn : spawns) slots.push_back(spawn.slot);
  EXPECT_EQ(slots, OneTo(5));
  EXPECT_TRUE(spawner->enemyIndex.empty());

  std::vector<Spawn> next;
  spawns[2].virus->DestroyEnemy();
  Watch(kFrame, next);
  spawns[0].virus->DestroyEnemy();
  Watch(1, next);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].slot, 3);
  EXPECT_EQ(next[1].slot, 1);
  EXPECT_EQ(AllSlots(), OneTo(5));
}

// used holds the positions of the spawn points that must turn up: the last one is left out, except
// when it is the only one.
struct SpawnPointCase {
  std::size_t points;
  std::set<std::size_t> used;
  friend std::ostream& operator<<(std::ostream& out, const SpawnPointCase& c) { return out << c.points << " spawn points"; }
};

class GenerateVirusPointsTest : public GenerateVirusTest, public testing::WithParamInterface<SpawnPointCase> {};

// One virus at a time, each removed once it is seen, so that many spawns can be looked at.
TEST_P(GenerateVirusPointsTest, DrawsAroundAllButTheLastSpawnPointWithTheRetreatPointAtFullHeight) {
  SceneSettings settings{.concurrentEnemy = 1, .generateTime = 0.05f, .radius = 1.5f};
  settings.spawnPoints.resize(GetParam().points);
  BuildAndFillPool(settings);
  controller->LetsGo_GameStartClick();
  std::set<std::size_t> used;
  std::set<std::string> kinds;
  bool below = false;
  bool above = false;
  std::vector<Spawn> spawns;
  // The frame limit keeps the test from hanging if viruses stop coming; the count of 40 is checked
  // afterwards.
  for (int frame = 0; frame < 1000 && spawns.size() < 40; ++frame) {
    const std::size_t seen = spawns.size();
    Watch(kFrame, spawns);
    if (spawns.size() == seen) continue;
    const Spawn& spawn = spawns.back();
    std::optional<std::size_t> around;
    // A retreat point lies exactly the radius, 1.5, away from the point it was drawn around, so
    // that distance tells which one was used.
    for (std::size_t i = 0; i < spawnPoints.size(); ++i)
      if (std::abs(glm::distance(spawn.createPostion, spawnPoints[i]->transform().position()) - 1.5f) < 1e-4f) around = i;
    ASSERT_TRUE(around) << "spawn " << seen << " lies at no spawn point's radius";
    used.insert(*around);
    // The virus itself is put at height 0.2, while createPostion keeps the height that was drawn,
    // which may be below the floor. The two agree in x and z.
    EXPECT_FLOAT_EQ(spawn.position.y, 0.2f);
    EXPECT_FLOAT_EQ(spawn.position.x, spawn.createPostion.x);
    EXPECT_FLOAT_EQ(spawn.position.z, spawn.createPostion.z);
    below = below || spawn.createPostion.y < 0;
    above = above || spawn.createPostion.y > 0.2f;
    kinds.insert(spawn.virus->enemyTypes);
    EXPECT_EQ(&spawn.virus->transform().parent()->gameObject(), spawner->parentVirus.Get());
    // With room for just one virus, the next can appear only after this one is removed.
    spawn.virus->DestroyEnemy();
  }
  ASSERT_EQ(spawns.size(), 40u);
  EXPECT_EQ(used, GetParam().used);
  EXPECT_TRUE(below) << "no retreat point under the floor";
  EXPECT_TRUE(above);
  EXPECT_EQ(kinds, (std::set<std::string>{"Small", "Big"}));
}

INSTANTIATE_TEST_SUITE_P(Points, GenerateVirusPointsTest,
                         testing::Values(SpawnPointCase{1, {0}}, SpawnPointCase{2, {0}}, SpawnPointCase{3, {0, 1}}));

TEST_F(GenerateVirusTest, ConcurrentCountZeroSpawnsNothing) {
  BuildAndFillPool(SceneSettings{.concurrentEnemy = 0, .generateTime = 0.1f});
  controller->LetsGo_GameStartClick();
  // Five seconds at an interval of 0.1 s would be time for dozens of spawns.
  Frames(300);
  EXPECT_EQ(spawner->counter, 0);
  EXPECT_TRUE(LiveViruses().empty());
  EXPECT_TRUE(spawner->enemyIndex.empty());
}

TEST_F(GenerateVirusTest, GameOverStopsSpawningAndTheReviveStartsAfreshAfterHalfASecond) {
  BuildAndFillPool(SceneSettings{.concurrentEnemy = 5, .generateTime = 1, .virusSpeed = 0.5f});
  controller->LetsGo_GameStartClick();
  std::vector<Spawn> spawns;
  // Spawns are due at 0.5 s and 1.5 s, so two have come by 1.6 s.
  Watch(1.6, spawns);
  ASSERT_EQ(spawns.size(), 2u);
  controller->Game_Over(false);
  const Vector3 frozenAt = spawns[0].virus->transform().position();
  Watch(4, spawns);
  EXPECT_EQ(spawns.size(), 2u);
  EXPECT_EQ(spawns[0].virus->transform().position(), frozenAt);

  const double revivedAt = engine.clock().time();
  controller->LestGo_AdsViewClick();
  Frames(1);
  // The revive clears the field at once and gives the slots back, before the first new virus is
  // due.
  EXPECT_EQ(spawner->counter, 0);
  EXPECT_TRUE(LiveViruses().empty());
  std::vector<Spawn> again;
  // The window takes in the spawn at 0.5 s but ends before the one a second later.
  Watch(1, again);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_GE(again[0].time, revivedAt + 0.5 - kSlack);
  EXPECT_LE(again[0].time, revivedAt + 0.5 + kFrame + kSlack);
  EXPECT_EQ(AllSlots(), OneTo(5));
}

// Lost before the pool was filled: the revived game must wait rather than take a slot that is not there.
TEST_F(GenerateVirusTest, AGameLostBeforeThePoolFilledSpawnsNothingWhenRevived) {
  Build(SceneSettings{.concurrentEnemy = 3, .generateTime = 0.1f});
  // A single frame is too short for the pool, which needs 0.1 s.
  Frames(1);
  controller->Game_Over(false);
  GameController::LetsGo.Raise();
  Frames(120);
  EXPECT_TRUE(spawner->enemyIndex.empty());
  EXPECT_EQ(spawner->counter, 0);
  EXPECT_TRUE(LiveViruses().empty());
}

TEST_F(GenerateVirusTest, ADisabledSpawnerIgnoresTheStart) {
  BuildAndFillPool(SceneSettings{.concurrentEnemy = 2, .generateTime = 0.1f});
  spawner->SetEnabled(false);
  GameController::LetsGo.Raise();
  Frames(60);
  EXPECT_EQ(spawner->counter, 0);
  spawner->SetEnabled(true);
  GameController::LetsGo.Raise();
  // One second covers the first wait of 0.5 s and the next interval, enough for both places to
  // fill.
  Frames(60);
  EXPECT_EQ(spawner->counter, 2);
}

}  // namespace
