/*
 * Starts one burst of each listed kind in a single scene, so that they age together, then checks
 * blending, particle count and lifetime after one frame and that all have finished after a fixed
 * wait.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"
#include "scenes/burst_presets.h"

namespace {

using platform::ParticleBurst;
using platform::Scene;

using BurstPresetTest = fixtures::EngineTest;

TEST_F(BurstPresetTest, EveryKindIsDoneBeforeTheGameDestroysIt) {
  struct Case {
    BurstKind kind;
    bool additive;
  };
  const Case cases[] = {{BurstKind::Sparks, true},
                        {BurstKind::Smoke, false},
                        {BurstKind::Strike, true},
                        {BurstKind::Death, false},
                        {BurstKind::Healing, true}};
  // Filled in the order of the cases, so one index serves both lists; the scene's objects own the
  // bursts.
  std::vector<ParticleBurst*> bursts;
  LoadScene([&](Scene& s) {
    for (const Case& c : cases) bursts.push_back(&s.CreateObject("Burst").AddComponent<ParticleBurst>(BurstPreset(c.kind)));
  });
  Frames(1);
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    SCOPED_TRACE(static_cast<int>(cases[i].kind));
    EXPECT_EQ(bursts[i]->settings.additive, cases[i].additive);
    EXPECT_GT(bursts[i]->particles().size(), 5u);
    EXPECT_LE(bursts[i]->settings.lifetime, ParticleBurst::kMaxLifetime);
  }
  // Rounded up so the wait is never shorter than 1.45 seconds: frames of 0.02 would give 72.5,
  // hence 73.
  Frames(static_cast<int>(std::ceil(1.45 / kFrame)));
  for (std::size_t i = 0; i < bursts.size(); ++i) EXPECT_TRUE(bursts[i]->Finished()) << static_cast<int>(cases[i].kind);
}

}  // namespace
