#pragma once
// The game's main scene with the power scheduler fitted out: one pickup template per power, two
// anchors, a badge template whose label the runs write, the coats, the healing effect and the
// toxic projectile. The level values are set by each test; nothing has started the game.
#include <string>
#include <vector>

#include "fixtures/game_scene.h"
#include "platform/objects/math.h"
#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "powers/power_manager.h"
#include "ui/power_timer.h"
#include "viruses/toxic_throw.h"

namespace fixtures {

class PowerSceneTest : public GameSceneTest {
 protected:
  static constexpr double kQuarter = 0.25;  // exact in binary, so waits end on whole seconds
  static inline const platform::Vector3 kAnchors[] = {{10, 0, 0}, {-10, 3, 5}};

  void SetUp() override {
    GameSceneTest::SetUp();
    LoadGame();
    Equip();
  }

  PowerManager& powers() { return *game().powers; }
  Player& player() { return *game().player; }
  platform::Scene& scene() { return *engine().scenes().ActiveScene(); }

  // Real seconds, in quarter-second frames.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kQuarter + 0.5), kQuarter); }

  // What a kill by tablets runs, in its order.
  void Kill(int32_t points) {
    PowerManager& p = powers();
    p.ThundPower(points);
    p.BombPower(points);
    p.SpeedSlow_Power(points);
    p.Shield_Power(points);
    p.Shoot_Power(points);
    p.Toxic_Power(points);
    p.Rocket_Power(points);
    p.Enemy_Speed_Fast_Power(points);
  }

  std::vector<std::string> BadgeTexts() {
    std::vector<std::string> texts;
    for (platform::Transform* badge : game().hud->powerTimerParent->transform().children())
      texts.push_back(badge->gameObject().GetComponent<PowerTimer>()->timerTxt->text);
    return texts;
  }

  std::vector<std::string> LivingPickupNames() {
    std::vector<std::string> names;
    for (const auto& pickup : powers().destroyGameObjectList)
      if (pickup) names.push_back(pickup->name);
    return names;
  }

  // Live copies of a template, found by the name copies carry.
  int LiveCopies(const std::string& name) {
    int count = 0;
    for (const auto& object : engine().world().objects())
      if (object->name == name && object->IsAlive()) ++count;
    return count;
  }

 private:
  void Equip() {
    platform::Scene& s = scene();
    PowerManager& p = powers();
    p.thundPowerPrefab = &s.CreateTemplate("Thund Pickup");
    p.bombPowerPrefab = &s.CreateTemplate("Bomb Pickup");
    p.speedSlowPowerPrefab = &s.CreateTemplate("SpeedSlow Pickup");
    p.shieldPowerPrefab = &s.CreateTemplate("Shield Pickup");
    p.shootPowerPrefab = &s.CreateTemplate("Shoot Pickup");
    p.toxicPowerPrefab = &s.CreateTemplate("Toxic Pickup");
    p.playerHPowerPrefab = &s.CreateTemplate("Health Pickup");
    p.rocketPowerPrefab = &s.CreateTemplate("Rocket Pickup");

    auto& badge = s.CreateTemplate("Badge");
    auto& label = badge.CreateChild("Seconds").AddComponent<platform::TextLabel>();
    badge.AddComponent<PowerTimer>().timerTxt = &label;
    p.powerTimerPrefab = &badge;

    auto& coat = s.CreateTemplate("Thunder Coat");
    coat.transform().localPosition = {0, 1, 0};
    p.thundPower = &coat;
    p.shieldCoat = &s.CreateTemplate("Shield Coat");
    p.healthPartical = &s.CreateTemplate("Healing");
    auto& toxic = s.CreateTemplate("Toxic Throw");
    toxic.AddComponent<ToxicThrow>();
    p.toxicThrowPrefab = &toxic;

    p.powerPostion.clear();
    for (const platform::Vector3& at : kAnchors) {
      auto& anchor = s.CreateObject("Anchor");
      anchor.transform().SetPosition(at);
      p.powerPostion.push_back(&anchor);
    }
  }
};

}  // namespace fixtures
