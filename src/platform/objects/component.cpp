/*
 * Forwards to the owning object and its world; transform and SetEnabled need an owner, while
 * isActiveAndEnabled returns false without one.
 */
#include "platform/objects/component.h"

#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool value) { owner_->world().SetEnabled(*this, value); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->IsAlive() && owner_->activeInHierarchy();
}

}  // namespace platform
