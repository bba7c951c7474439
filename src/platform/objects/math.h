#pragma once
// The math types the game speaks: GLM vectors and quaternions, y up, right-handed.
// An object looks along its forward direction, local -z (the GL convention), with local +y up
// and local +x right. Euler angles are degrees, applied about z first, then x, then y.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vector3 = glm::vec3;
using Vector2 = glm::vec2;
using Quaternion = glm::quat;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

namespace math {

inline constexpr Vector3 kWorldUp{0, 1, 0};
inline constexpr Vector3 kLocalForward{0, 0, -1};
inline constexpr Vector3 kLocalRight{1, 0, 0};
inline constexpr Vector3 kLocalUp{0, 1, 0};

// Euler angles in degrees, applied about z, then x, then y.
Quaternion Euler(Vector3 degrees);
// The rotation whose forward is `direction` and whose up leans towards `up`. A zero direction
// gives the identity, a direction along `up` keeps a stable sideways axis.
Quaternion LookRotation(Vector3 direction, Vector3 up = kWorldUp);
// Moves `current` towards `target` by at most `maxDistance`, never past it.
Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance);
// Spherical interpolation of two vectors taken from the origin: the direction turns by the
// fraction t of the angle between them and the length goes linearly; t is clamped to [0, 1].
Vector3 SlerpVectors(Vector3 a, Vector3 b, float t);
Quaternion SlerpRotations(Quaternion a, Quaternion b, float t);
// `value` without its fraction, held to the 32-bit int range (NaN gives 0): a plain cast of a
// float past that range is undefined and comes out negative on x86.
int32_t TruncateToInt(float value);

}  // namespace math
}  // namespace platform
