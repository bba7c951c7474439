#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The speed slow pickup: weaker tablet launches for a while.
class SpeedSlowPower : public PowerPickup {
 public:
  SpeedSlowPower() : PowerPickup([](PowerManager& powers, const platform::GameObject&) { powers.Speed_Slow(); }) {}
};
