#pragma once
#include <cstdint>
#include <string>

#include "platform/objects/animation.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/math.h"
#include "platform/objects/object.h"
#include "platform/physics/rigidbody.h"
#include "platform/interface/ui.h"

class WorldCanvas;
class RocketFirePower;

// A virus: chases the character, gets knocked back by strikes and touches, reacts to the
// controller's events and keeps the kill counters and the spawner's slot pool straight when it goes.
class Enemy : public platform::Behaviour {
 public:
  std::string enemyTypes;
  int32_t ownIndex = 0;
  platform::Handle<platform::GameObject> toxicThrowPostion;
  platform::Handle<platform::GameObject> partical;
  platform::Handle<platform::GameObject> hitPartical;
  platform::Handle<platform::GameObject> hitParticalPostion;
  float speed = 0;
  float life = 0;
  platform::Handle<WorldCanvas> worldCanvas;
  platform::Handle<platform::FilledImage> image;
  platform::Handle<platform::TextLabel> killText;
  platform::Handle<platform::Rigidbody> rigid;
  platform::Handle<platform::Animation> enemyAnim;
  int32_t points = 0;
  float damageRate = 0;
  float enemyReverseSpeed = 5;
  float damageRateToPlayer = 25;
  bool isFollow = true;
  bool isBack = true;
  platform::Vector3 createPostion{0, 0, 0};
  platform::Handle<platform::GameObject> thundPowerGO;
  platform::Handle<RocketFirePower> rocketFirePower;
  int32_t tempRandom = 0;
  float timeLeft = 0.2f;
  int32_t kill = 0;

  void Bind(platform::Vector3 position);
  void OwnIndex(int32_t index);
  void DamageByPlayer(float damage);
  void EnemyPoints();
  void DestroyEnemy();
  void Kill_Status(int32_t kills, float damges);
  // Empty when the virus has no burst template.
  platform::Handle<platform::GameObject> Enemy_Destroy_Particale();

  // Handlers of the controller's events.
  void GameController_Gameover();
  void ThundPower();
  void ThundDestroy();
  void Toxic_Start(int32_t random);
  void Toxic_End(int32_t random);
  void RocketFire(platform::Handle<platform::GameObject> playerPostion);
  void SpeedFast(float increase_Value, int32_t randomNo);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnContact(const platform::Contact& contact) override;
  void OnDestroy() override;

  void TabletStrike();
  void PlayerTouch();
  void Retreat();
  // Under a thunder coat a virus stands still, whatever strikes it, until the coat comes off.
  bool Coated() const { return static_cast<bool>(thundPowerGO); }
};
