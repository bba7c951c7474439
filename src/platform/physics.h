#pragma once
// Rigid-body physics.
// Offers: the physics world stepped by the frame loop at the fixed step, and the contacts that
// began in the last step (each pair once).
#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class GameObject;

struct ContactBegin {
  Handle<GameObject> a;
  Handle<GameObject> b;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void Step(float seconds);
  std::vector<ContactBegin> TakeBegunContacts();

  Vector3 gravity{0, -9.81f, 0};
};

}  // namespace platform
