#pragma once
#include <cstdint>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"

class Enemy;

// The virus spawner: keeps up to the level's concurrent count of viruses alive, one at a time,
// each holding a slot number from the pool of free ones.
class GenerateVirus : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> parentVirus;
  platform::Handle<platform::GameObject> parentCanvas;
  float radius = 0;
  int32_t counter = 0;
  int32_t concurrentEnemy = 0;
  std::vector<platform::Handle<platform::GameObject>> transforms;
  float generateTime = 0;
  platform::Handle<Enemy> tempVirus;
  std::vector<int32_t> enemyIndex;

  // Handlers of the controller's events.
  void GameController_LetsGo();
  void GameController_Gameover();

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

  platform::Routine AddIndexOfEnemy();
  platform::Routine InstantiateVirus();
  bool CanSpawn() const;
  void SpawnOne();
};
