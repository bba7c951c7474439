/*
 * Maps each power kind to its pickup class through one constant table. Each row holds plain
 * function pointers made from the class, one that adds the component and one that recognizes it.
 * Looking up by kind indexes the table, while looking up by pickup tries the rows in turn.
 */
#include "powers/pickup_classes.h"

#include <cstddef>

#include "powers/bomb_power.h"
#include "powers/player_health_power.h"
#include "powers/rocket_power.h"
#include "powers/shied_power.h"
#include "powers/shoot_power.h"
#include "powers/speed_slow_power.h"
#include "powers/thund_power.h"
#include "powers/toxic_power.h"

namespace {

template <class Pickup>
void Add(platform::GameObject& pickup) {
  pickup.AddComponent<Pickup>();
}

template <class Pickup>
bool Is(const PowerPickup& pickup) {
  // The cast also accepts a class derived from Pickup, so a derived pickup counts as its base's
  // kind.
  return dynamic_cast<const Pickup*>(&pickup) != nullptr;
}

template <class Pickup>
constexpr PickupClass Class(PowerKind kind, const char* name) {
  return {kind, name, Add<Pickup>, Is<Pickup>};
}

constexpr std::array<PickupClass, kPowerKinds> kClasses{{
    Class<ThundPower>(PowerKind::Thund, "ThundPower"),
    Class<BombPower>(PowerKind::Bomb, "BombPower"),
    Class<SpeedSlowPower>(PowerKind::SpeedSlow, "SpeedSlowPower"),
    Class<ShiedPower>(PowerKind::Shied, "ShiedPower"),
    Class<ShootPower>(PowerKind::Shoot, "ShootPower"),
    Class<ToxicPower>(PowerKind::Toxic, "ToxicPower"),
    Class<RocketPower>(PowerKind::Rocket, "RocketPower"),
    Class<PlayerHealthPower>(PowerKind::PlayerHealth, "PlayerHealthPower"),
}};

// Lookup by kind uses the kind's number as the index, so a row out of order must fail the build.
static_assert(InKindOrder(kClasses));

}  // namespace

const PickupClass& PickupClassOf(PowerKind kind) { return kClasses[static_cast<std::size_t>(kind)]; }

const PickupClass* PickupClassOf(const PowerPickup& pickup) {
  for (const PickupClass& pickupClass : kClasses)
    if (pickupClass.is(pickup)) return &pickupClass;
  return nullptr;
}
