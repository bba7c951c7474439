// The first game's "TAP TO AIM" hint, through the real main scene: up with the heads-up display
// on a fresh install, out of the way while a virus walks under it, gone at the first tap, and
// never again, also after a restart.
#include <gtest/gtest.h>

#include <string>

#include "data/pref_keys.h"
#include "fixtures/main_scene_fixture.h"
#include "platform/objects/scene.h"
#include "platform/rendering/camera.h"
#include "platform/storage/prefs.h"
#include "viruses/enemy.h"

namespace {

class AimHintTest : public fixtures::MainSceneTest {
 protected:
  bool HintShown() {
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && object->name == "Label TAP TO AIM") return platform::UiSystem::IsVisible(*object);
    ADD_FAILURE() << "no hint in the scene";
    return false;
  }
  void ClearTheArena() {
    for (Enemy* virus : LiveViruses()) platform::Destroy(virus->gameObject());
    Frames(1);
  }
  void GoHome() {
    PressButton("PauseButton");
    PressButton("HomeButton");
    ASSERT_TRUE(RunUntil([&] { return FindButton("PlayButton") != nullptr; }, 5)) << "never back on the menu";
  }
};

TEST_F(AimHintTest, AFreshInstallsFirstGameShowsItUntilTheFirstTapAndNeverAgain) {
  Boot();
  EXPECT_FALSE(HintShown()) << "not on the menu";
  PressButton("PlayButton");
  Frames(2);
  EXPECT_TRUE(HintShown());
  Frames(120);
  ClearTheArena();
  EXPECT_TRUE(HintShown()) << "it waits for the tap";

  TapFloor({-2, 0, 0});
  Frames(1);
  EXPECT_FALSE(HintShown());
  EXPECT_EQ(platform::Prefs::GetInt(pref_keys::kAimHint), 1);

  GoHome();
  PressButton("PlayButton");
  Frames(2);
  EXPECT_FALSE(HintShown()) << "a later game of the same start";
}

TEST_F(AimHintTest, AGameLeftBeforeAnyTapShowsItAgainAndAStoredOneNever) {
  Boot();
  PressButton("PlayButton");
  Frames(2);
  ASSERT_TRUE(HintShown());
  // The pause button is a tap on the display, not an aim: paused, game time stands still.
  GoHome();
  PressButton("PlayButton");
  Frames(2);
  EXPECT_TRUE(HintShown()) << "not aimed yet";

  platform::Prefs::SetInt(pref_keys::kAimHint, 1);
  GoHome();
  PressButton("PlayButton");
  Frames(2);
  EXPECT_FALSE(HintShown()) << "stored from an earlier start";
}

TEST_F(AimHintTest, AVirusUnderTheHintHidesItUntilItIsGone) {
  Boot();
  PressButton("PlayButton");
  Frames(2);
  ClearTheArena();
  ASSERT_TRUE(HintShown());
  Enemy* virus = nullptr;
  ASSERT_TRUE(RunUntil([&] { return !LiveViruses().empty(); }, 5));
  virus = LiveViruses().front();
  // Where the hint's words stand on the screen, on the floor.
  for (const auto& object : engine.world().objects()) {
    if (!object->IsAlive() || object->name != "Label TAP TO AIM") continue;
    const platform::Vector2 centre = platform::UiSystem::ScreenRect(*object, kScreen)->center();
    const platform::Ray ray = platform::Camera::Main()->ScreenPointToRay(centre);
    float enter = 0;
    ASSERT_TRUE(platform::Plane(platform::math::kWorldUp, {0, 0, 0}).Raycast(ray, enter));
    virus->transform().SetPosition(ray.GetPoint(enter));
  }
  Frames(1);
  EXPECT_FALSE(HintShown()) << "a virus under the words";
  ClearTheArena();
  EXPECT_TRUE(HintShown()) << "back once the way is clear";
}

}  // namespace
