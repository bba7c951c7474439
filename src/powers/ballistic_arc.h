#pragma once
#include "platform/objects/math.h"

// The launch velocity that carries a body from `origin` to `target` in `time` seconds under the
// physics gravity: the horizontal offset at constant speed, the height difference against
// gravity. Rockets and toxic blobs both aim with it.
namespace ballistic_arc {

// Horizontal offsets this short count as none, so a throw straight up or down stays vertical.
inline constexpr float kNoHorizontalOffset = 0.00001f;

platform::Vector3 LaunchVelocity(platform::Vector3 target, platform::Vector3 origin, float time, float gravityY);
// The same, under the gravity of the running physics world.
platform::Vector3 LaunchVelocity(platform::Vector3 target, platform::Vector3 origin, float time);

}  // namespace ballistic_arc
