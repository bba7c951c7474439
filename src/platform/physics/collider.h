#pragma once
// Colliders: the shapes of an object's physics body, placed by the object's world position,
// rotation and scale (and `center`, in the object's local space).
// Offers: triggers, which report contacts but never push or get pushed. An object's enabled
// colliders make one body; with a Rigidbody on the same object it moves, without one it is a
// fixed collider that follows its transform.
// Limits: a body is a trigger only when all of its colliders are; to give a solid object a
// trigger zone, put the trigger collider on a child object. Settings changed at run time take
// effect at the next physics step.
#include "platform/objects/math.h"
#include "platform/physics/physics_component.h"

namespace platform {

// A collider as plain values, in the object's local space, before the object's scale.
struct ColliderShape {
  enum class Kind { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 center{0, 0, 0};
  float radius = 0;         // sphere and capsule
  float height = 0;         // capsule: end to end, caps included, along local y
  Vector3 size{0, 0, 0};    // box: full edge lengths
  bool isTrigger = false;
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public PhysicsComponent {
 public:
  bool isTrigger = false;
  Vector3 center{0, 0, 0};

  virtual ColliderShape Shape() const = 0;

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;
  // The fields every collider shares, for the kind to fill in its own.
  ColliderShape BaseShape(ColliderShape::Kind kind) const;
};

}  // namespace platform
