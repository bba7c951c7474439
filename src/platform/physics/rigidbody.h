#pragma once
// Rigid bodies: make the object's colliders (on the same object) a body that moves.
// Offers: a dynamic body flies under forces, gravity and contacts, and after each physics step
// its position and rotation are written to the transform; setting the transform between steps
// teleports it there, keeping its velocity. A kinematic body is moved only by its transform and
// pushes dynamic bodies out of its way. Every setting can be switched at run time.
// Forces: AddForce accumulates; the next step applies force × step length as an impulse
// (launch speed = force × step / mass), then forgets it.
// Limits: mass must be above 0; a Rigidbody without colliders flies but touches nothing.
#include "platform/objects/math.h"
#include "platform/physics/physics_component.h"

namespace platform {

class Rigidbody : public PhysicsComponent {
 public:
  Rigidbody() = default;
  // A copy takes the settings, not the motion: it starts at rest with no pending force.
  Rigidbody(const Rigidbody& other);

  float mass = 1;
  bool useGravity = true;
  float drag = 0;  // share of the speed lost per second, 0 to 1
  bool freezeRotation = false;

  bool isKinematic() const { return kinematic_; }
  // Switching either way stops the body dead and drops pending forces.
  void SetKinematic(bool value);

  // Zero for a kinematic body; setting it on one is ignored.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 value);
  void AddForce(Vector3 force);

 private:
  friend class PhysicsBody;

  bool kinematic_ = false;
  Vector3 velocity_{0, 0, 0};
  Vector3 force_{0, 0, 0};
};

}  // namespace platform
