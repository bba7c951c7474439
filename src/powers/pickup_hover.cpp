/*
 * Rewrites only y, so the pickup's x and z are kept.
 */
#include "powers/pickup_hover.h"

#include "platform/objects/game_object.h"

void PickupHover::Hold() {
  platform::Vector3 at = transform().position();
  at.y = height;
  transform().SetPosition(at);
}
