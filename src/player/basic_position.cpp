/*
 * Keeps a goal in pos, which the Move methods shift freely, and draws the object towards it on
 * each physics step.
 */
#include "player/basic_position.h"

#include <algorithm>

#include "platform/objects/game_object.h"
#include "platform/objects/time.h"

void BasicPosition::OnStart() { pos = transform().position(); }

void BasicPosition::MoveUpDown(float axis) { pos -= transform().right() * axis * platform::Time::DeltaTime(); }

void BasicPosition::MoveRightLeft(float axis) {
  pos -= transform().forward() * axis * platform::Time::DeltaTime();
}

void BasicPosition::OnPhysicsStep() {
  // The limits are applied here, not in the Move methods, so pos can lie outside them until the
  // next step.
  pos.x = std::max(minX, std::min(pos.x, maxX));
  pos.z = std::max(minZ, std::min(pos.z, maxZ));
  platform::Transform& placement = transform();
  placement.SetPosition(platform::math::SlerpVectors(
      placement.position(), pos, platform::Time::FixedDeltaTime() * movementSpeed));
}
