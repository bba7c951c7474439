/*
 * Holds the fixed table of what each pickup power needs, and hands it out whole or one row by
 * kind. The rows store pointers to PowerManager members, not values, so a caller must apply them
 * to a live manager; the counts, flags and trigger scores themselves stay in the manager.
 */
#include "powers/power_table.h"

#include <cstddef>

namespace {

using M = PowerManager;
using T = PowerTrigger;

// Columns: kind; pickup template, run length; trigger, trigger score, placement check; count,
// active flag and its name; shows a badge, is a hazard.
constexpr std::array<PowerRow, kPowerKinds> kRows{{
    {PowerKind::Thund,
     &M::thundPowerPrefab, &M::thundPowerTimer,
     T::DrawnScore, &M::thundRandomScore, &M::ThundPower,
     &M::thundPowerHowManyTimes, &M::thundPowerActive, "thundPowerActive",
     true, false},
    {PowerKind::Bomb,
     &M::bombPowerPrefab, &M::bombPowerTimer,
     T::LateScore, &M::Twenty_PerScore, &M::BombPower,
     &M::bombPowerHowManyTimes, &M::bombPowerActive, "bombPowerActive",
     false, false},
    {PowerKind::SpeedSlow,
     &M::speedSlowPowerPrefab, &M::speedSlowPowerTimer,
     T::DrawnScore, &M::speedSlowRandomScore, &M::SpeedSlow_Power,
     &M::speedSlowPowerHowManyTimes, &M::speedSlowPowerActive, "speedSlowPowerActive",
     true, true},
    {PowerKind::Shied,
     &M::shieldPowerPrefab, &M::shieldPowerTimer,
     T::DrawnScore, &M::shieldRandomScore, &M::Shield_Power,
     &M::shieldPowerHowManyTimes, &M::shieldPowerActive, "shieldPowerActive",
     true, false},
    {PowerKind::Shoot,
     &M::shootPowerPrefab, &M::shootPowerTimer,
     T::DrawnScore, &M::shootRandomScore, &M::Shoot_Power,
     &M::shootPowerHowManyTimes, &M::shootPowerActive, "shootPowerActive",
     true, false},
    {PowerKind::Toxic,
     &M::toxicPowerPrefab, &M::toxicPowerTimer,
     T::DrawnScore, &M::toxicRandomScore, &M::Toxic_Power,
     &M::toxicPowerHowManyTimes, &M::toxicPowerActive, "toxicPowerActive",
     true, true},
    {PowerKind::Rocket,
     &M::rocketPowerPrefab, &M::rocketPowerTimer,
     T::DrawnScore, &M::rocketRandomScore, &M::Rocket_Power,
     &M::rocketPowerHowManyTimes, &M::rocketPowerActive, "rocketPowerActive",
     false, false},
    {PowerKind::PlayerHealth,
     &M::playerHPowerPrefab, &M::playerHPowerTimer,
     T::LowLife, nullptr, nullptr,
     &M::playerHPowerHowManyTimes, &M::playerHPowerActive, "playerHPowerActive",
     true, false},
}};

// PowerRowOf uses the kind's number as the row index, so the rows must follow the enum: Shied
// stands fourth and needs the value 3. A row out of place would hand out another power's fields.
static_assert(InKindOrder(kRows));

}  // namespace

const std::array<PowerRow, kPowerKinds>& PowerTable() { return kRows; }

// The index is not range-checked, so pass only a kind that has a row. In the PlayerHealth row
// triggerScore and placementCheck are null, so test them before use.
const PowerRow& PowerRowOf(PowerKind kind) { return kRows[static_cast<std::size_t>(kind)]; }
