/*
 * Recounts the active badges in the strip each frame and places its own by its rank among them.
 */
#include "powers/power_badge_slot.h"

#include "platform/objects/game_object.h"
#include "platform/interface/ui.h"

void PowerBadgeSlot::Place() {
  platform::Transform* strip = transform().parent();
  auto* rect = gameObject().GetComponent<platform::UiRect>();
  if (strip == nullptr || rect == nullptr) return;
  int shown = 0;
  int mine = 0;
  for (platform::Transform* badge : strip->children()) {
    const platform::GameObject& object = badge->gameObject();
    if (object.IsBeingDestroyed() || !object.activeSelf()) continue;
    if (badge == &transform()) mine = shown;
    ++shown;
  }
  // Three badges at spacing 84 stand at -84, 0 and 84; two stand at -42 and 42.
  rect->anchoredPosition.x = (static_cast<float>(mine) - static_cast<float>(shown - 1) / 2) * spacing;
}
