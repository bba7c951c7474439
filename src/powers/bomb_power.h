#pragma once
#include <string>

#include "platform/objects/game_object.h"
#include "platform/objects/log.h"
#include "powers/power_manager.h"
#include "powers/power_pickup.h"

// The bomb pickup: every virus present pays its points and goes.
class BombPower : public PowerPickup {
 public:
  BombPower()
      : PowerPickup([](PowerManager& powers, const platform::GameObject& pickup) {
          platform::Log::Info(pickup.name + "==========================================");
          powers.Bomb_Blast();
        }) {}
};
