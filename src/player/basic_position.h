#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/math.h"

// Glides its object towards a goal point that is held inside a rectangle of the floor plane.
class BasicPosition : public platform::Behaviour {
 public:
  platform::Vector3 pos{0, 0, 0};
  float movementSpeed = 2.5f;
  float minX = 0;
  float maxX = 0;
  float minZ = 0;
  float maxZ = 0;

  void MoveUpDown(float axis);
  void MoveRightLeft(float axis);

 protected:
  void OnStart() override;
  void OnPhysicsStep() override;
};
