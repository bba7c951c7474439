/*
 * Copies the fields common to all colliders; the dimensions stay zero until the kind sets its own.
 */
#include "platform/physics/collider.h"

namespace platform {

ColliderShape Collider::BaseShape(ColliderShape::Kind kind) const {
  ColliderShape shape;
  shape.kind = kind;
  shape.center = center;
  shape.isTrigger = isTrigger;
  return shape;
}

}  // namespace platform
