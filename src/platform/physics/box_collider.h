#pragma once
// A box collider: `size` is the full edge lengths along the object's local axes.
#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
 public:
  Vector3 size{1, 1, 1};

  ColliderShape Shape() const override;
};

}  // namespace platform
