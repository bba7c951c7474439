#include "powers/power_table.h"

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
  return dynamic_cast<const Pickup*>(&pickup) != nullptr;
}

using M = PowerManager;
using T = PowerTrigger;

constexpr std::array<PowerRow, kPowerKinds> kRows{{
    {PowerKind::Thund, "ThundPower", Add<ThundPower>, Is<ThundPower>, &M::thundPowerPrefab, &M::thundPowerTimer,
     T::DrawnScore, &M::thundRandomScore, &M::ThundPower, &M::thundPowerHowManyTimes, &M::thundPowerActive,
     "thundPowerActive", true, false},
    {PowerKind::Bomb, "BombPower", Add<BombPower>, Is<BombPower>, &M::bombPowerPrefab, &M::bombPowerTimer,
     T::LateScore, &M::Twenty_PerScore, &M::BombPower, &M::bombPowerHowManyTimes, &M::bombPowerActive,
     "bombPowerActive", false, false},
    {PowerKind::SpeedSlow, "SpeedSlowPower", Add<SpeedSlowPower>, Is<SpeedSlowPower>, &M::speedSlowPowerPrefab,
     &M::speedSlowPowerTimer, T::DrawnScore, &M::speedSlowRandomScore, &M::SpeedSlow_Power,
     &M::speedSlowPowerHowManyTimes, &M::speedSlowPowerActive, "speedSlowPowerActive", true, true},
    {PowerKind::Shied, "ShiedPower", Add<ShiedPower>, Is<ShiedPower>, &M::shieldPowerPrefab, &M::shieldPowerTimer,
     T::DrawnScore, &M::shieldRandomScore, &M::Shield_Power, &M::shieldPowerHowManyTimes, &M::shieldPowerActive,
     "shieldPowerActive", true, false},
    {PowerKind::Shoot, "ShootPower", Add<ShootPower>, Is<ShootPower>, &M::shootPowerPrefab, &M::shootPowerTimer,
     T::DrawnScore, &M::shootRandomScore, &M::Shoot_Power, &M::shootPowerHowManyTimes, &M::shootPowerActive,
     "shootPowerActive", true, false},
    {PowerKind::Toxic, "ToxicPower", Add<ToxicPower>, Is<ToxicPower>, &M::toxicPowerPrefab, &M::toxicPowerTimer,
     T::DrawnScore, &M::toxicRandomScore, &M::Toxic_Power, &M::toxicPowerHowManyTimes, &M::toxicPowerActive,
     "toxicPowerActive", true, true},
    {PowerKind::Rocket, "RocketPower", Add<RocketPower>, Is<RocketPower>, &M::rocketPowerPrefab, &M::rocketPowerTimer,
     T::DrawnScore, &M::rocketRandomScore, &M::Rocket_Power, &M::rocketPowerHowManyTimes, &M::rocketPowerActive,
     "rocketPowerActive", false, false},
    {PowerKind::PlayerHealth, "PlayerHealthPower", Add<PlayerHealthPower>, Is<PlayerHealthPower>,
     &M::playerHPowerPrefab, &M::playerHPowerTimer, T::LowLife, nullptr, nullptr, &M::playerHPowerHowManyTimes,
     &M::playerHPowerActive, "playerHPowerActive", true, false},
}};

// A row out of place would give one power another's data-file fields.
constexpr bool RowsInKindOrder() {
  for (std::size_t i = 0; i < kPowerKinds; ++i)
    if (static_cast<std::size_t>(kRows[i].kind) != i) return false;
  return true;
}
static_assert(RowsInKindOrder());

}  // namespace

const std::array<PowerRow, kPowerKinds>& PowerTable() { return kRows; }

const PowerRow& PowerRowOf(PowerKind kind) { return kRows[static_cast<std::size_t>(kind)]; }
