// The first pickup of each kind in a game shows its name over it, for a few real seconds; the
// next one of that kind, and the same kind again in the same game, come unnamed; a new game
// names them again.
#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "flow/game_controller.h"
#include "platform/interface/ui.h"
#include "platform/objects/game_object.h"
#include "platform/objects/scene.h"
#include "powers/pickup_name.h"
#include "powers/power_manager.h"

namespace {

class PickupNameTest : public fixtures::MainSceneTest {
 protected:
  // The pickup's name label; the title it shows is checked as the pickup is laid.
  platform::Handle<platform::Canvas> Lay(const platform::Handle<platform::GameObject>& prefab, float x,
                                         const char* title) {
    platform::GameObject& pickup = platform::Instantiate(*prefab, {x, 0.8f, 3}, prefab->transform().rotation());
    Frames(1);
    const PickupName& name = *pickup.GetComponent<PickupName>();
    EXPECT_EQ(name.title, title);
    return name.label;
  }
  // A label that went with its pickup shows nothing either.
  static bool NameShown(const platform::Handle<platform::Canvas>& label) {
    return label.Get() != nullptr && label->enabled() && label->alpha > 0;
  }
};

TEST_F(PickupNameTest, OnlyTheFirstOfEachKindInAGameIsNamedAndTheNameGoes) {
  Boot();
  PressButton("PlayButton");
  PowerManager& powers = *registry().powerManager;
  const auto thunder = Lay(powers.thundPowerPrefab, 3, "THUNDER");
  EXPECT_TRUE(NameShown(thunder));
  EXPECT_FALSE(NameShown(Lay(powers.thundPowerPrefab, -3, "THUNDER"))) << "a second thunder in the same game";
  EXPECT_TRUE(NameShown(Lay(powers.toxicPowerPrefab, 0, "TOXIC - AVOID"))) << "another kind is named too";
  Frames(static_cast<int>(PickupName::kShownSeconds * 60) + 2);
  EXPECT_FALSE(NameShown(thunder)) << "the name fades out after a few seconds";

  registry().gameController->HomeClick();
  Frames(150);  // the boot scene's wait, then a fresh main scene
  PressButton("PlayButton");
  EXPECT_TRUE(NameShown(Lay(registry().powerManager->thundPowerPrefab, 3, "THUNDER"))) << "a new game names it again";
}

}  // namespace
