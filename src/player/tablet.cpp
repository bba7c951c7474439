/*
 * Ends a tablet by whichever comes first, its lifetime routine or a contact with a virus or
 * scenery; contacts with other tags are ignored.
 */
#include "player/tablet.h"

#include "data/contact_tags.h"
#include "platform/objects/scene.h"

namespace {
constexpr float kBurstLifeSeconds = 1.5f;
}

void Tablet::OnStart() { StartRoutine(LifeTime()); }

platform::Routine Tablet::LifeTime() {
  co_await platform::WaitSeconds{destroyTime};
  platform::Destroy(gameObject());
}

void Tablet::OnContact(const platform::Contact& contact) {
  if (contact.otherTag == contact_tags::kEnemy) {
    platform::Destroy(gameObject());
  } else if (contact.otherTag == contact_tags::kOtherObject) {
    if (partical) {
      platform::GameObject& burst =
          platform::Instantiate(*partical, transform().position(), transform().rotation());
      // The burst is a separate object with its own delay, so it outlives the tablet destroyed
      // just below.
      platform::Destroy(burst, kBurstLifeSeconds);
    }
    platform::Destroy(gameObject());
  }
}
