#pragma once
// What an object's physics body is made of: its colliders and its rigid body.
// Offers: enabling, disabling or destroying one of these tells the running engine's physics
// world, which brings the object's body in line (it joins, changes or leaves).
// Relies on: Engine::Current(); without a running engine there is no world to tell.
#include "platform/objects/component.h"

namespace platform {

class PhysicsComponent : public Component {
 protected:
  PhysicsComponent() = default;
  PhysicsComponent(const PhysicsComponent& other) = default;

 private:
  void OnEnable() final;
  void OnDisable() final;
  void OnDestroy() final;
  void TellWorld();
};

}  // namespace platform
