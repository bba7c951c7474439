#pragma once
// The game's minimal main scene with what the character needs on top: a main camera above the
// floor looking down at it, a model with a clip and two muzzles on the character, a tablet
// template (rigid body, sphere collider, tag "Finish", a glowing first child), muzzle effects and
// a floating points label.
#include <string>

#include "fixtures/game_scene.h"
#include "platform/rendering/camera.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/rendering/trail_renderer.h"
#include "platform/interface/ui.h"
#include "player/earn_points.h"
#include "player/live_objects.h"
#include "player/tablet.h"

namespace player_tests {

class PlayerSceneTest : public fixtures::GameSceneTest {
 protected:
  static constexpr float kForce = 50;
  static constexpr float kTabletMass = 2;
  static constexpr int32_t kTarget = 30;

  // Loads the main scene with a level whose target is kTarget; `more` may change the character
  // before it comes to life.
  void Start(std::function<void(Player&)> more = {}) {
    LoadGame([this, more](GameController& controller) {
      for (Level_Data& level : controller.level_Datas) level.totalPointsAchieve = kTarget;
      platform::Scene& s = *controller.gameObject().scene();
      Dress(s, *game().player);
      if (more) more(*game().player);
    });
  }

  Player& player() { return *game().player; }
  std::size_t Count(const std::string& name) { return LiveNamed(engine(), name).size(); }

  platform::Handle<platform::GameObject> cameraObject;
  platform::Handle<platform::Animation> clip;

 private:
  void Dress(platform::Scene& s, Player& p) {
    auto& camera = s.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<platform::Camera>();
    camera.transform().localPosition = {0, 10, 5};
    camera.transform().LookAt({0, 0, 0});
    cameraObject = &camera;

    auto& model = *p.character;
    auto& spin = model.AddComponent<platform::Animation>();
    spin.clips.push_back(platform::AnimationClip{"Idle", 1, true, {}});
    spin.defaultClip = "Idle";
    clip = &spin;
    p.tabParent->transform().localPosition = {0.25f, 1, -1};
    p.tabParentSecond->transform().localPosition = {-0.25f, 1, -1};

    auto& tablet = s.CreateTemplate("Tablet");
    tablet.tag = "Finish";
    auto& body = tablet.AddComponent<platform::Rigidbody>();
    body.mass = kTabletMass;
    body.useGravity = false;
    tablet.AddComponent<platform::SphereCollider>().radius = 0.1f;
    tablet.AddComponent<Tablet>().partical = &s.CreateTemplate("Burst");
    tablet.CreateChild("Glow").AddComponent<platform::TrailRenderer>();
    p.tab = &tablet;
    p.tabParticalSpark = &s.CreateTemplate("Spark");
    p.tabParticalSmoke = &s.CreateTemplate("Smoke");

    auto& points = s.CreateTemplate("Points");
    points.AddComponent<EarnPoints>().speed = 1;
    points.CreateChild("Text").AddComponent<platform::TextLabel>();
    p.earnPointsPrefab = &points;

    // Pickups the power checks may place while the tests score.
    PowerManager& powers = *game().powers;
    for (auto* prefab : {&powers.thundPowerPrefab, &powers.bombPowerPrefab, &powers.speedSlowPowerPrefab,
                         &powers.shieldPowerPrefab, &powers.shootPowerPrefab, &powers.toxicPowerPrefab,
                         &powers.playerHPowerPrefab, &powers.rocketPowerPrefab})
      *prefab = &s.CreateTemplate("Pickup");

    p.force = kForce;
    p.bulletColor = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  }
};

}  // namespace player_tests
