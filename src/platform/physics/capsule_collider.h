#pragma once
// A capsule collider standing along the object's local y: `height` runs end to end, caps
// included (a height below twice the radius gives a sphere). The y scale stretches the height,
// the larger of the x and z scales the radius.
#include "platform/physics/collider.h"

namespace platform {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;

  ColliderShape Shape() const override;
};

}  // namespace platform
