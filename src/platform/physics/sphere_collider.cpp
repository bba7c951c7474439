/*
 * Builds the sphere's shape from the shared base, copying radius in unscaled.
 */
#include "platform/physics/sphere_collider.h"

namespace platform {

ColliderShape SphereCollider::Shape() const {
  ColliderShape shape = BaseShape(ColliderShape::Kind::Sphere);
  shape.radius = radius;
  return shape;
}

}  // namespace platform
