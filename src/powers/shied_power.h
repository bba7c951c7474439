#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The shield pickup: a coat around the character that takes touching viruses.
class ShiedPower : public PowerPickup {
 public:
  ShiedPower()
      : PowerPickup([](PowerManager& powers, const platform::GameObject&) {
          powers.StartRoutine(powers.Shield_Timer(powers.shieldPowerTimer));
        }) {}
};
