/*
 * Describes the capsule as plain values: the shared collider fields plus its unscaled radius and
 * height.
 */
#include "platform/physics/capsule_collider.h"

namespace platform {

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape shape = BaseShape(ColliderShape::Kind::Capsule);
  shape.radius = radius;
  shape.height = height;
  return shape;
}

}  // namespace platform
