#pragma once
// A bare Bullet world of spheres, the yardstick the physics benchmark holds PhysicsWorld
// against: the same Bullet set-up, body flags and step as PhysicsWorld uses, and nothing of
// ours (no objects, transforms, forms or contact tracking).
// Limits: spheres only, all dynamic without gravity, around one fixed sphere at the origin.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/objects/math.h"

namespace platform {

class BulletBaseline {
 public:
  BulletBaseline(const std::vector<Vector3>& positions, float radius, float fixedRadius);
  ~BulletBaseline();
  BulletBaseline(const BulletBaseline&) = delete;
  BulletBaseline& operator=(const BulletBaseline&) = delete;

  // Sets every moving sphere `distance` closer to the origin and stops it, as chasing game
  // code does.
  void MoveTowardsOrigin(float distance);
  void Step(float seconds);
  std::size_t ManifoldCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
