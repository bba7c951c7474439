#pragma once
// What the data files know of each power with a pickup: the level record's count field and the
// run length's field in the scheduler's tuning section. The level-table reader and the tuning
// schema read these rows; the scheduler's own table (powers/power_table.h) adds the rest.
#include <array>
#include <cstddef>
#include <cstdint>

#include "data/level_data.h"

// The powers with a pickup, in the order the scheduler checks them after a tablet kill; the
// health check waits for a hit instead, so it comes last.
enum class PowerKind : std::size_t { Thund, Bomb, SpeedSlow, Shied, Shoot, Toxic, Rocket, PlayerHealth };
inline constexpr std::size_t kPowerKinds = 8;

struct PowerRecord {
  PowerKind kind;
  // What the pickup lifetime clears the flag by, and what the badges go by.
  const char* name;
  int32_t Level_Data::*count;
  const char* countField;
  const char* runLengthField;
};

// The scheduler's section of the tuning file, which holds every run length.
inline constexpr const char* kPowerTuningSection = "PowerManager";

inline constexpr std::array<PowerRecord, kPowerKinds> kPowerRecords{{
    {PowerKind::Thund, "Thund", &Level_Data::thundPowerHowManyTimes, "thundPowerHowManyTimes", "thundPowerTimer"},
    {PowerKind::Bomb, "Bomb", &Level_Data::bombPowerHowManyTimes, "bombPowerHowManyTimes", "bombPowerTimer"},
    {PowerKind::SpeedSlow, "SpeedSlow", &Level_Data::speedSlowPowerHowManyTimes, "speedSlowPowerHowManyTimes",
     "speedSlowPowerTimer"},
    {PowerKind::Shied, "Shied", &Level_Data::shiedPowerHowManyTimes, "shiedPowerHowManyTimes", "shieldPowerTimer"},
    {PowerKind::Shoot, "Shoot", &Level_Data::shootPowerHowManyTimes, "shootPowerHowManyTimes", "shootPowerTimer"},
    {PowerKind::Toxic, "Toxic", &Level_Data::toxicPowerHowManyTimes, "toxicPowerHowManyTimes", "toxicPowerTimer"},
    {PowerKind::Rocket, "Rocket", &Level_Data::rocketPowerHowManyTimes, "rocketPowerHowManyTimes", "rocketPowerTimer"},
    {PowerKind::PlayerHealth, "PlayerHealthIncrease", &Level_Data::playerHPowerHowManyTimes,
     "playerHPowerHowManyTimes", "playerHPowerTimer"},
}};

constexpr const PowerRecord& RecordOf(PowerKind kind) { return kPowerRecords[static_cast<std::size_t>(kind)]; }

// Whether every row of a table looked up by kind sits at its kind's place: a row out of place
// would hand one power another's fields.
template <class Row>
constexpr bool InKindOrder(const std::array<Row, kPowerKinds>& rows) {
  for (std::size_t i = 0; i < kPowerKinds; ++i)
    if (static_cast<std::size_t>(rows[i].kind) != i) return false;
  return true;
}
static_assert(InKindOrder(kPowerRecords));
