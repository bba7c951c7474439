/*
 * Tests the height before moving, so the label can end a frame slightly above 1 and goes on the
 * next.
 */
#include "player/earn_points.h"

#include "platform/objects/game_object.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"

void EarnPoints::OnFrame() {
  platform::Transform& placement = transform();
  if (placement.localPosition.y > 1) {
    platform::Destroy(gameObject());
    return;
  }
  placement.localPosition += placement.up() * platform::Time::DeltaTime() * speed;
}
