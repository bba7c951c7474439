#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The shoot pickup: double shots for a while.
class ShootPower : public PowerPickup {
 public:
  ShootPower()
      : PowerPickup([](PowerManager& powers, const platform::GameObject&) {
          powers.StartRoutine(powers.Shoot_Timer(powers.shootPowerTimer));
        }) {}
};
