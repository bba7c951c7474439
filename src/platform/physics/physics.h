#pragma once
// Rigid-body physics on Bullet.
// Offers: the physics world stepped by the frame loop at the fixed step. Objects with colliders
// and rigid bodies (collider.h, rigidbody.h) join it while those components are enabled on a
// live, active object. Before each step every fixed and kinematic body takes its transform, and
// a dynamic body whose transform game code changed is teleported there; after it, dynamic bodies
// write their placement back. Contacts are reported once, in the step two bodies begin to
// touch, for every pair except two fixed colliders; a pair is reported again only after it has
// separated. Runs repeat exactly: bodies are stepped in the order they joined and contacts come
// in a stable order.
// Relies on: Engine::RunFrame calling Step and then TakeBegunContacts once per fixed step.
// Limits: motion is simulated in one discrete step per call; fast solid bodies get Bullet's
// continuous collision against solid bodies, but a trigger only sees bodies overlapping it at
// a step, so one that crosses it between two steps goes unseen.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/objects/math.h"
#include "platform/objects/object.h"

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
  // The contacts begun since the last call, in a stable order; each is for both of its bodies.
  std::vector<ContactBegin> TakeBegunContacts();

  // Brings the object's body in line with its enabled colliders and rigid body: it joins,
  // changes or leaves the world. The physics components call this from their life-cycle steps.
  void Refresh(GameObject& object);
  std::size_t BodyCount() const;

  // Read at every step.
  Vector3 gravity{0, -9.81f, 0};

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
