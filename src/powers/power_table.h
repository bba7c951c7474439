#pragma once
// One row per power with a pickup, in the order the scheduler checks them: everything the set-up,
// the placement checks, the scene builder, the badges and the dumps need to know of a power
// beyond its own run and its pickup class (powers/pickup_classes.h). Adding a power is a row here
// and in data/power_records.h, its run on the scheduler, its pickup class and its art.
#include <array>
#include <cstdint>

#include "data/power_records.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "powers/power_manager.h"

// What places a power's pickup.
enum class PowerTrigger {
  DrawnScore,  // a score drawn in the level's window, drawn again on each placement
  LateScore,   // the bomb's: a fixed score late in the level, with no upper bound
  LowLife,     // the health pickup's: a hit that leaves little life
};

struct PowerRow {
  PowerKind kind;
  platform::Handle<platform::GameObject> PowerManager::*pickupTemplate;
  int32_t PowerManager::*runLength;
  PowerTrigger trigger;
  // None for the low-life trigger.
  int32_t PowerManager::*triggerScore;
  // The check a tablet kill runs; none for the low-life trigger, whose check takes the life.
  void (PowerManager::*placementCheck)(int32_t points);
  int32_t PowerManager::*count;
  bool PowerManager::*active;
  const char* activeField;
  bool showsBadge;
  // A power that works against the player; its pickup and badge warn of it.
  bool hazard;

  const PowerRecord& record() const { return RecordOf(kind); }
  const char* name() const { return record().name; }
};

const std::array<PowerRow, kPowerKinds>& PowerTable();
const PowerRow& PowerRowOf(PowerKind kind);
