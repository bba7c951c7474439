#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/math.h"
#include "platform/objects/object.h"
#include "platform/physics/rigidbody.h"

class WorldCanvas;

// A rocket lobbed at one virus: launched once on an arc that lands on its target, it ends on the
// first virus it touches and takes its own target with it, points included. It vanishes on its
// own when its target is gone before it lands.
class RocketFirePower : public platform::Behaviour {
 public:
  platform::Handle<platform::Rigidbody> rb;
  platform::Handle<platform::GameObject> playerPostion;
  platform::Handle<platform::GameObject> EnemyPostion;
  float point = 0;
  platform::Handle<platform::GameObject> enemy;
  platform::Handle<WorldCanvas> worldCanvas;
  platform::Handle<platform::GameObject> EnemDestroyPartical;
  bool enemyActive = false;
  bool oneTime = false;
  bool oneTimeActive = true;

  void Bind(platform::Handle<platform::GameObject> playerPostions, platform::Handle<platform::GameObject> EnemyPostions,
            float points, platform::Handle<platform::GameObject> enemys, platform::Handle<WorldCanvas> worldCanvass,
            platform::Handle<platform::GameObject> EnemDestroyParticals, bool active);
  platform::Vector3 CalVelocity(platform::Vector3 target, platform::Vector3 origin, float time) const;

 private:
  void OnStart() override { oneTime = true; }
  void OnFrame() override;
  void OnContact(const platform::Contact& contact) override;

  void Launch();
  void Strike();
  void ShowBurst();
};
