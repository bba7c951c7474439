/*
 * Solves the throw separately across the floor and upwards, with a flight time that must be above
 * zero.
 */
#include "powers/ballistic_arc.h"

#include <cmath>

#include "platform/objects/engine.h"
#include "platform/physics/physics.h"

namespace ballistic_arc {

platform::Vector3 LaunchVelocity(platform::Vector3 target, platform::Vector3 origin, float time, float gravityY) {
  const platform::Vector3 offset{target.x - origin.x, 0, target.z - origin.z};
  const float distance = glm::length(offset);
  const platform::Vector3 direction = distance > kNoHorizontalOffset ? offset / distance : platform::Vector3{0, 0, 0};
  const float across = distance / time;
  // For a target 10 units away at equal height, 2 seconds and gravity -9.81, this gives 10 / 2 = 5
  // across and 0.5 * 9.81 * 2 = 9.81 up.
  return {direction.x * across, (target.y - origin.y) / time + 0.5f * std::fabs(gravityY) * time, direction.z * across};
}

platform::Vector3 LaunchVelocity(platform::Vector3 target, platform::Vector3 origin, float time) {
  return LaunchVelocity(target, origin, time, platform::Engine::Current().physics().gravity.y);
}

}  // namespace ballistic_arc
