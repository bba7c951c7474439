#pragma once
// A sphere collider. A non-uniform scale grows it by the largest of the three factors.
#include "platform/physics/collider.h"

namespace platform {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  ColliderShape Shape() const override;
};

}  // namespace platform
