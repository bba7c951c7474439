/*
 * Holds the velocity and pending force that PhysicsBody takes up before a step; a kinematic body
 * ignores both setters.
 */
#include "platform/physics/rigidbody.h"

namespace platform {

Rigidbody::Rigidbody(const Rigidbody& other)
    : PhysicsComponent(other),
      mass(other.mass),
      useGravity(other.useGravity),
      drag(other.drag),
      freezeRotation(other.freezeRotation),
      kinematic_(other.kinematic_) {}

void Rigidbody::SetKinematic(bool value) {
  // Setting the same value again must not stop a moving body.
  if (value == kinematic_) return;
  kinematic_ = value;
  velocity_ = {0, 0, 0};
  force_ = {0, 0, 0};
}

void Rigidbody::SetVelocity(Vector3 value) {
  if (!kinematic_) velocity_ = value;
}

void Rigidbody::AddForce(Vector3 force) {
  if (!kinematic_) force_ += force;
}

}  // namespace platform
