// Thunder in the real main scene while the character keeps shooting at the frozen viruses: a
// coated virus stands still under every strike, and the flag and the thaw end together.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "viruses/enemy.h"

namespace {

struct ThunderCase {
  const char* name;
  int pickupLifetime;             // seconds from the pickup's placement, 0 for no pickup
  std::vector<double> runStarts;  // seconds after the placement; each run lasts thundPowerTimer
};

class ThunderInPlayTest : public fixtures::MainSceneTest, public testing::WithParamInterface<ThunderCase> {
 protected:
  struct Frozen {
    platform::Handle<Enemy> virus;
    platform::Vector3 at;
    int strikesSeen;  // its strike count when last looked at
  };
  std::vector<Frozen> CoatedNow() {
    std::vector<Frozen> coated;
    for (Enemy* virus : LiveViruses())
      if (virus->thundPowerGO) coated.push_back({virus, virus->transform().position(), virus->kill});
    return coated;
  }
  // The strikes the frozen viruses took since last asked.
  static int NewStrikes(std::vector<Frozen>& viruses) {
    int strikes = 0;
    for (Frozen& frozen : viruses)
      if (const Enemy* virus = frozen.virus.Get()) {
        strikes += virus->kill - frozen.strikesSeen;
        frozen.strikesSeen = virus->kill;
      }
    return strikes;
  }
};

void PrintTo(const ThunderCase& c, std::ostream* out) { *out << c.name; }

TEST_P(ThunderInPlayTest, CoatedVirusesStandStillUnderStrikesUntilTheLastRunEndsWithTheFlag) {
  const ThunderCase& c = GetParam();
  Boot();
  PressButton("PlayButton");
  ASSERT_TRUE(RunUntil([&] { return LiveViruses().size() >= 3; }, 20));
  registry().player->targetPoints = 1000000;  // the level must not end under the thunder
  PowerManager& powers = *registry().powerManager;
  if (c.pickupLifetime > 0) {
    // The lifetime of a placed thunder pickup, which sets the flag as it is placed.
    powers.thundPowerActive = true;
    powers.StartRoutine(powers.General_Timer(c.pickupLifetime, {}, "Thund"));
  }
  const double lastEnd = c.runStarts.back() + powers.thundPowerTimer;
  constexpr double kStep = 0.3;  // one aimed tap per step
  std::vector<Frozen> frozen;
  int strikes = 0;
  std::size_t started = 0;
  for (double t = 0; t < lastEnd + 1; t += kStep) {
    while (started < c.runStarts.size() && c.runStarts[started] <= t + 1e-9) {
      powers.Thund_Create();  // what a collected thunder pickup does
      if (started++ == 0) frozen = CoatedNow();
    }
    PlayAimingAtViruses(kStep, kStep);
    strikes += NewStrikes(frozen);
    if (started == 0 || t + kStep > lastEnd - 0.1) continue;
    SCOPED_TRACE(c.name + std::string(", ") + std::to_string(t + kStep) + " s");
    EXPECT_TRUE(powers.thundPowerActive) << "the flag holds while the viruses stay frozen";
    for (const Frozen& f : frozen) {
      const Enemy* virus = f.virus.Get();
      if (virus == nullptr || virus->gameObject().IsBeingDestroyed()) continue;
      EXPECT_TRUE(virus->thundPowerGO);
      EXPECT_FALSE(virus->isFollow);
      EXPECT_LT(glm::distance(virus->transform().position(), f.at), 1e-3f) << "a coated virus was moved";
    }
  }
  ASSERT_FALSE(frozen.empty());
  EXPECT_GT(strikes, 0) << "no tablet struck a frozen virus: the test saw nothing";
  EXPECT_FALSE(powers.thundPowerActive);
  for (const Frozen& f : frozen) {
    if (const Enemy* virus = f.virus.Get()) {
      EXPECT_FALSE(virus->thundPowerGO) << "thawed at the last run's end";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Powers, ThunderInPlayTest,
                         testing::Values(ThunderCase{"the pickup's lifetime ends inside its run", 2, {1}},
                                         ThunderCase{"a second run overlaps the first", 0, {0, 2}}),
                         [](const auto& param) { return param.index == 0 ? "PickupLifetime" : "OverlappingRuns"; });

}  // namespace
