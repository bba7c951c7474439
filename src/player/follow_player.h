#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/math.h"
#include "platform/objects/object.h"

// Follows the depth (z) of a target within limits, gliding every frame.
class FollowPlayer : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> target;
  float minZ = 0;
  float maxZ = 0;
  float movementSpeed = 2.5f;
  platform::Vector3 pos{0, 0, 0};

 private:
  void OnFrame() override;
};
