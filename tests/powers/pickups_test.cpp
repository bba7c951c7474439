/*
 * Lays pickups in the scene and lets tagged bodies touch them, to check who may collect, where,
 * and how often the power then starts. A test lays a prefab, runs a frame, adds a body at the same
 * spot and runs further frames so that physics can report the contact. Collection shows in two
 * ways: the handle to the pickup turns false, and the power leaves a trace such as an event, a log
 * line, a badge or a changed value on the character.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "flow/game_controller.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"
#include "powers/pickup_hover.h"
#include "powers/power_pickup.h"
#include "powers/power_virus_scene.h"

namespace {

using fixtures::EventProbe;

class PickupsTest : public power_fixtures::PowerVirusSceneTest {
 protected:
  static constexpr platform::Vector3 kPickupAt{3, 0.8f, 3};

  platform::GameObject& Lay(const platform::Handle<platform::GameObject>& prefab, platform::Vector3 at = kPickupAt) {
    return platform::Instantiate(*prefab, at, prefab->transform().rotation());
  }
};

struct PickupKind {
  const char* name;
  // A member pointer rather than a handle, because the table is filled before BuildPowers has run;
  // it is applied to the manager inside the loop.
  platform::Handle<platform::GameObject> PowerManager::*prefab;
  // How many times the power started, read from what it leaves behind.
  std::function<int()> starts;
};

TEST_F(PickupsTest, TwoTabletsInOneStepStartEveryKindOfPowerOnce) {
  EventProbe<> thunder(GameController::ThundPowerCoatCreates);
  EventProbe<platform::Handle<platform::GameObject>> rockets(GameController::RocketFires);
  EventProbe<int32_t> throws(GameController::EnemyToxicsStart);
  const auto counted = [](std::size_t count) { return static_cast<int>(count); };
  const PickupKind kinds[] = {
      {"thunder", &PowerManager::thundPowerPrefab, [&] { return counted(thunder.Count()); }},
      {"bomb", &PowerManager::bombPowerPrefab,
       [&] { return counted(platform::Log::Count("Hellloo4444444444444444444444")); }},
      {"rocket", &PowerManager::rocketPowerPrefab, [&] { return counted(rockets.Count()); }},
      // Each start divides the force by 2.5 once more.
      {"speed slow", &PowerManager::speedSlowPowerPrefab,
       [&] { return player->force == 30 ? 0 : player->force == 12 ? 1 : 2; }},
      {"shield", &PowerManager::shieldPowerPrefab, [&] { return counted(CountNamed("Shield Coat")); }},
      {"shoot", &PowerManager::shootPowerPrefab,
       [&] { return powers->shootStart ? counted(BadgeTexts().size()) : 0; }},
      {"toxic", &PowerManager::toxicPowerPrefab, [&] { return counted(throws.Count()); }},
      {"player health", &PowerManager::playerHPowerPrefab,
       [&] { return static_cast<int>(player->playerLife - 50) / 5; }},
  };
  // One scene for all kinds (a rebuilt one would bring its arena copies along); each kind
  // starts from a stopped scheduler and fresh tablets.
  BuildPowers();
  // Limits the draw to index 1, so the thrower is known in advance.
  powers->toxicRandomNumber = 1;
  // Each kind on a spot of its own, well apart from the bodies of the kind before.
  platform::Vector3 at = kPickupAt;
  for (const PickupKind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    at.z -= 1.5f;
    player->force = 30;
    player->playerLife = 50;
    // The log and the probes live across all kinds, so they are emptied here to count only the
    // starts of this kind.
    platform::Log::Clear();
    thunder.raises.clear();
    rockets.raises.clear();
    throws.raises.clear();
    platform::Handle<platform::GameObject> pickup = &Lay((*powers).*kind.prefab, at);
    Frames(1);
    platform::GameObject& first = Touching(at);
    // Only 0.1 away from the first, so both bodies overlap the pickup in one step, before its
    // removal could keep the second one out.
    platform::GameObject& second = Touching(at + platform::Vector3{0.1f, 0, 0});
    Frames(2);  // at least one physics step; the two tablets begin to touch in the same one
    EXPECT_FALSE(pickup);
    // Only a few frames have passed, so a run that repeats each second has acted once: a life of
    // 55 gives (55 - 50) / 5 = 1, and two starts would give 2.
    EXPECT_EQ(kind.starts(), 1);
    // Ends the run just started, so that its badge, coat or lowered force is not counted for the
    // next kind.
    powers->StopAllCoroutine();
    platform::Destroy(first);
    platform::Destroy(second);
    Frames(1);
  }
}

TEST_F(PickupsTest, OnlyTabletsCollectAPickup) {
  BuildPowers();
  player->force = 30;
  platform::Handle<platform::GameObject> pickup = &Lay(powers->speedSlowPowerPrefab);
  Frames(1);
  for (const char* tag : {"Player", "Enemy", "OtherObject", "Shield"}) {
    SCOPED_TRACE(tag);
    platform::GameObject& body = Touching(kPickupAt, tag);
    Frames(2);
    EXPECT_TRUE(pickup);
    // A refused touch must not use up the one-time flag, or a tablet coming later could no longer
    // collect the pickup.
    EXPECT_TRUE(pickup->GetComponent<PowerPickup>()->oneTimeActive);
    platform::Destroy(body);
    Frames(2);
  }
  // A single start would have left 30 / 2.5 = 12.
  EXPECT_FLOAT_EQ(player->force, 30);
}

TEST_F(PickupsTest, TabletAtAnyDrawnHeightCollectsAtTheLaneWhereThePickupShows) {
  BuildPowers();
  float z = 3;
  for (float drawnHeight : {-2.0f, 0.0f, 2.0f}) {
    SCOPED_TRACE(drawnHeight);
    z -= 1.5f;
    platform::Handle<platform::GameObject> pickup =
        &platform::Instantiate(*powers->shootPowerPrefab, {3, drawnHeight, z}, {1, 0, 0, 0});
    Frames(1);
    // The child with the hover is what the player sees; it stays at 0.8 whether the root was
    // placed at -2, 0 or 2, and the tablet below touches at that height.
    EXPECT_NEAR(pickup->GetComponentInChildren<PickupHover>()->transform().position().y, 0.8f, 1e-4f);
    platform::GameObject& tablet = Touching({3, 0.8f, z});
    Frames(2);
    EXPECT_FALSE(pickup);
    platform::Destroy(tablet);
    Frames(1);
  }
}

TEST_F(PickupsTest, BombPickupWritesItsNameWithTheEqualsLineOnceThenBlasts) {
  BuildPowers();
  Place(*smallVirus, {-3, 0, 3}, 1);
  Frames(1);
  platform::GameObject& pickup = Lay(powers->bombPowerPrefab);
  // Built while the pickup still exists, since collecting it destroys the object that holds the
  // name.
  const std::string line = pickup.name + std::string(42, '=');
  Frames(1);
  platform::Log::Clear();
  // Two tablets touch together, so a pickup that reacted to both would write its line twice.
  Touching(kPickupAt);
  Touching(kPickupAt);
  Frames(1);
  const std::vector<std::string> texts = platform::Log::Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.front(), line);
  EXPECT_EQ(platform::Log::Count(line), 1u);
  EXPECT_EQ(texts[1], "Hellloo4444444444444444444444");
  EXPECT_TRUE(LiveViruses().empty());
}

}  // namespace
