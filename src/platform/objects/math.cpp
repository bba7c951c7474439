#include "platform/objects/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::math {

Quaternion Euler(Vector3 degrees) {
  Vector3 r = glm::radians(degrees);
  Quaternion qx = glm::angleAxis(r.x, Vector3{1, 0, 0});
  Quaternion qy = glm::angleAxis(r.y, Vector3{0, 1, 0});
  Quaternion qz = glm::angleAxis(r.z, Vector3{0, 0, 1});
  return qy * qx * qz;  // a vector is turned about z first, then x, then y
}

Quaternion LookRotation(Vector3 direction, Vector3 up) {
  float length = glm::length(direction);
  if (length < 1e-6f) return Quaternion{1, 0, 0, 0};
  Vector3 forward = direction / length;
  Vector3 right = glm::cross(forward, up);
  if (glm::length(right) < 1e-6f) {
    // Looking straight along up: any sideways axis will do, keep it stable.
    right = glm::cross(forward, std::abs(forward.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0});
  }
  right = glm::normalize(right);
  Vector3 trueUp = glm::cross(right, forward);
  glm::mat3 basis(right, trueUp, -forward);  // columns: local x, y, z in world space
  return glm::normalize(glm::quat_cast(basis));
}

Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistance) {
  Vector3 delta = target - current;
  float distance = glm::length(delta);
  if (distance <= maxDistance || distance < 1e-9f) return target;
  return current + delta / distance * maxDistance;
}

Vector3 SlerpVectors(Vector3 a, Vector3 b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float la = glm::length(a);
  float lb = glm::length(b);
  float length = la + t * (lb - la);
  if (la < 1e-9f || lb < 1e-9f) return a + (b - a) * t;  // no direction to turn
  Vector3 da = a / la;
  Vector3 db = b / lb;
  float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
  float angle = std::acos(cosine);
  if (angle < 1e-6f) return da * length;
  Vector3 axis = glm::cross(da, db);
  if (glm::length(axis) < 1e-6f) {
    // Opposite directions: turn about any axis perpendicular to a.
    axis = glm::cross(da, std::abs(da.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 1, 0});
  }
  Vector3 direction = glm::angleAxis(angle * t, glm::normalize(axis)) * da;
  return direction * length;
}

Quaternion SlerpRotations(Quaternion a, Quaternion b, float t) {
  return glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

int32_t TruncateToInt(float value) {
  using Limits = std::numeric_limits<int32_t>;
  if (std::isnan(value)) return 0;
  // -2^31 and 2^31 are exact floats; the largest int itself is not.
  if (value >= -static_cast<float>(Limits::min())) return Limits::max();
  if (value <= static_cast<float>(Limits::min())) return Limits::min();
  return static_cast<int32_t>(value);
}

}  // namespace platform::math
