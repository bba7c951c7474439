#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The thunder pickup: freezes every virus present under a coat.
class ThundPower : public PowerPickup {
 public:
  ThundPower() : PowerPickup([](PowerManager& powers, const platform::GameObject&) { powers.Thund_Create(); }) {}
};
