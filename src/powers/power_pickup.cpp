#include "powers/power_pickup.h"

#include "data/contact_tags.h"
#include "flow/script_manger.h"
#include "platform/objects/scene.h"
#include "powers/power_manager.h"

void PowerPickup::OnContact(const platform::Contact& contact) {
  // Only the character's tablets collect; the character, viruses and scenery pass by.
  if (contact.otherTag != contact_tags::kFinish) return;
  if (oneTimeActive) {
    oneTimeActive = false;
    if (ScriptManger* registry = ScriptManger::Find())
      if (PowerManager* powers = registry->powerManager.Get()) startPower_(*powers, gameObject());
  }
  platform::Destroy(gameObject());
}
