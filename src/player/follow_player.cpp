#include "player/follow_player.h"

#include <algorithm>

#include "platform/objects/time.h"

void FollowPlayer::OnFrame() {
  platform::Transform& placement = transform();
  pos = placement.localPosition;
  pos.z = std::max(minZ, std::min(target->transform().localPosition.z, maxZ));
  // Only the depth glides, straight and in the parent's frame like the goal: a glide along an
  // arc about the origin would lift the object, shift it sideways and overshoot the limits.
  const float share = std::clamp(platform::Time::DeltaTime() * movementSpeed, 0.0f, 1.0f);
  placement.localPosition.z += (pos.z - placement.localPosition.z) * share;
}
