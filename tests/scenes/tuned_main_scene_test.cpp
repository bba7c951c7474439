// The main scene built from a tuning that differs from every builder default: each value must
// reach the behaviour or scene object it is meant for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/main_scene_fixture.h"
#include "flow/game_controller.h"
#include "player/earn_points.h"
#include "player/follow_player.h"
#include "player/player.h"
#include "player/tablet.h"
#include "player/touch_camera_position.h"
#include "platform/physics/sphere_collider.h"
#include "powers/power_manager.h"
#include "viruses/generate_virus.h"
#include "viruses/world_canvas.h"

namespace {

using platform::Vector3;

class TunedMainSceneTest : public fixtures::MainSceneTest {
 protected:
  // The values differ from the builder's own so that a value which never arrives shows up as a
  // failed expectation; changing one here means changing its expectation in the test below. Keys
  // left out on purpose, such as the player's rotation speed and the bomb timer, must keep their
  // defaults.
  static std::shared_ptr<const Tuning> Retuned() {
    return std::make_shared<const Tuning>(Tuning::Parse(R"({
      "Camera": {"fieldOfView": 40, "offset": [0, 12, 0.5]},
      "Spawn": {"points": [[-7, 0, 1], [-5, 0, -4], [2, 0, 3]], "bigVirusRadius": 0.8, "smallVirusDamage": 20},
      "Player": {"force": 400, "bulletColor": [[0, 1, 0, 1]]},
      "Tablet": {"destroyTime": 2},
      "EarnPoints": {"speed": 2},
      "Enemy": {"life": 150},
      "WorldCanvas": {"yPos": 1},
      "GenerateVirus": {"radius": 0.3},
      "PowerManager": {"shieldPowerTimer": 3, "powerPostion": [[-3, 0, 0], [-1, 0, 2]]},
      "TouchCameraPosition": {"maxX": 0.5},
      "FollowPlayer": {"movementSpeed": 4}
    })",
                                                        "tuning.json"));
  }

  // Inactive objects are counted too, since only dead ones and templates are skipped. The returned
  // pointers are borrowed from the world and last only as long as their objects.
  std::vector<platform::GameObject*> LiveObjectsNamed(const std::string& name) {
    std::vector<platform::GameObject*> found;
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && !object->IsTemplate() && object->name == name) found.push_back(object.get());
    return found;
  }
  template <class T>
  T& OnlyComponentOf(const std::string& name) {
    // A wrong count is recorded as a failure but does not stop the test: with two matches the
    // first is still used. With no match, or no such component, there is nothing to return a
    // reference to, so it throws.
    auto objects = LiveObjectsNamed(name);
    EXPECT_EQ(objects.size(), 1u) << name;
    T* component = objects.empty() ? nullptr : objects.front()->GetComponent<T>();
    if (component == nullptr) throw std::runtime_error("no such component on " + name);
    return *component;
  }
};

// Keeps the order of the handles, so comparing the result with a list checks order as well as
// values. Each handle must still point to a live object.
std::vector<Vector3> Positions(const std::vector<platform::Handle<platform::GameObject>>& objects) {
  std::vector<Vector3> positions;
  for (const auto& object : objects) positions.push_back(object->transform().position());
  return positions;
}

TEST_F(TunedMainSceneTest, EverySectionReachesItsBehaviours) {
  Boot(Retuned());
  ScriptManger& r = registry();

  EXPECT_FLOAT_EQ(platform::Camera::Main()->fieldOfView, 40);
  EXPECT_NEAR(glm::length(platform::Camera::Main()->transform().position() - Vector3(0, 12, 0.5f)), 0, 1e-4f);

  const Player& player = *r.player;
  EXPECT_FLOAT_EQ(player.force, 400);
  EXPECT_FLOAT_EQ(player.rotationSpeed, 100) << "left out of the file: the builder's own";
  EXPECT_EQ(player.bulletColor, (std::vector<platform::Color>{{0, 1, 0, 1}}));
  EXPECT_FLOAT_EQ(player.tab->GetComponent<Tablet>()->destroyTime, 2);
  EXPECT_FLOAT_EQ(player.earnPointsPrefab->GetComponent<EarnPoints>()->speed, 2);

  const GameController& controller = *r.gameController;
  struct Kind {
    const Enemy& virus;
    // 0.8 is the tuned big radius; the tuning sets no small radius, so 0.42 has to come from the
    // builder.
    float radius;
  } kinds[] = {{*controller.oneBigSilver, 0.8f}, {*controller.twoSmallPink, 0.42f}};
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.virus.enemyTypes);
    EXPECT_FLOAT_EQ(kind.virus.life, 150);
    // The collider is a tenth larger than the body: 0.88 for the big virus, 0.462 for the small
    // one.
    EXPECT_FLOAT_EQ(kind.virus.gameObject().GetComponent<platform::SphereCollider>()->radius, kind.radius * 1.1f);
    // Body diameter plus the tuned yPos of 1: 2.6 for the big virus, 1.84 for the small one.
    EXPECT_FLOAT_EQ(kind.virus.worldCanvas->yPos, kind.radius * 2 + 1) << "the label counts from the body's top";
  }
  EXPECT_FLOAT_EQ(controller.twoSmallPink->damageRate, 20);

  const GenerateVirus& spawner = *r.generateVirus;
  EXPECT_FLOAT_EQ(spawner.radius, 0.3f);
  EXPECT_EQ(Positions(spawner.transforms), (std::vector<Vector3>{{-7, 0, 1}, {-5, 0, -4}, {2, 0, 3}}));
  // Counting by name also catches points left over beside the three tuned ones, which the
  // spawner's own list would not show.
  EXPECT_EQ(LiveObjectsNamed("Spawn Point").size(), 3u);

  const PowerManager& powers = *r.powerManager;
  EXPECT_EQ(powers.shieldPowerTimer, 3);
  // Left out of the tuning, so a partly filled section must keep its other defaults.
  EXPECT_EQ(powers.bombPowerTimer, 5);
  EXPECT_EQ(Positions(powers.powerPostion), (std::vector<Vector3>{{-3, 0, 0}, {-1, 0, 2}}));
  EXPECT_EQ(LiveObjectsNamed("Power Anchor").size(), 2u) << "the templates' own anchors are gone";

  EXPECT_FLOAT_EQ(OnlyComponentOf<TouchCameraPosition>("Camera Rig").maxX, 0.5f);
  EXPECT_FLOAT_EQ(OnlyComponentOf<FollowPlayer>("Sun").movementSpeed, 4);
}

}  // namespace
