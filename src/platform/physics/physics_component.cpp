/*
 * Enabling, disabling and destroying all make the same call, because Refresh reads the object's
 * parts afresh each time.
 */
#include "platform/physics/physics_component.h"

#include "platform/objects/engine.h"

namespace platform {

void PhysicsComponent::OnEnable() { TellWorld(); }
void PhysicsComponent::OnDisable() { TellWorld(); }
void PhysicsComponent::OnDestroy() { TellWorld(); }

void PhysicsComponent::TellWorld() {
  if (Engine::Running()) Engine::Current().physics().Refresh(gameObject());
}

}  // namespace platform
