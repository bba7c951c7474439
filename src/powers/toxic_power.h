#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The toxic pickup: one virus throws toxic at the character every second.
class ToxicPower : public PowerPickup {
 public:
  ToxicPower() : PowerPickup([](PowerManager& powers, const platform::GameObject&) { powers.Toxic(); }) {}
};
