/*
 * Describes the box as plain values: the shared collider fields plus its unscaled edge lengths.
 */
#include "platform/physics/box_collider.h"

namespace platform {

ColliderShape BoxCollider::Shape() const {
  ColliderShape shape = BaseShape(ColliderShape::Kind::Box);
  shape.size = size;
  return shape;
}

}  // namespace platform
