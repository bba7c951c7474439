/*
 * Keeps the real time at which each live pickup was first noticed, keyed by creation order.
 */
#include "app/script_pickup_clock.h"

#include "app/script_live_components.h"
#include "powers/power_pickup.h"

namespace script {

void ScriptPickupClock::Look(const platform::World& world, double realTime) {
  // Built afresh from the live pickups: known ones carry their first time over, and those gone
  // drop out.
  std::map<uint64_t, double> seen;
  for (const PowerPickup* pickup : ScriptLiveComponents::Of<PowerPickup>(world)) {
    const uint64_t order = pickup->gameObject().creationOrder();
    auto known = firstSeen_.find(order);
    seen[order] = known != firstSeen_.end() ? known->second : realTime;
  }
  firstSeen_ = std::move(seen);
}

double ScriptPickupClock::AgeOf(const platform::GameObject& pickup, double realTime) const {
  auto known = firstSeen_.find(pickup.creationOrder());
  return known != firstSeen_.end() ? realTime - known->second : 0;
}

}  // namespace script
