#pragma once
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The health pickup: life back, second by second.
class PlayerHealthPower : public PowerPickup {
 public:
  PlayerHealthPower()
      : PowerPickup([](PowerManager& powers, const platform::GameObject&) {
          powers.StartRoutine(powers.Player_Health_Timer(powers.playerHPowerTimer));
        }) {}
};
