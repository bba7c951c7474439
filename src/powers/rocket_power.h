#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The rocket pickup: one rocket at every virus present.
class RocketPower : public PowerPickup {
 public:
  RocketPower() : PowerPickup([](PowerManager& powers, const platform::GameObject&) { powers.Rocket(); }) {}
};
