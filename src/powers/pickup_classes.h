#pragma once
// The pickup class of each power, for the scene builder that gives a template its class and the
// dumps that name it. Kept apart from the power table: the classes call the scheduler, which
// reads the table, so a table that named them would tie all eight into the scheduler's include
// cycle.
#include <array>

#include "data/power_records.h"
#include "platform/objects/game_object.h"

class PowerPickup;

struct PickupClass {
  PowerKind kind;
  const char* name;
  void (*add)(platform::GameObject& pickup);
  bool (*is)(const PowerPickup& pickup);
};

const PickupClass& PickupClassOf(PowerKind kind);
// The class of a pickup in the arena; none for a pickup of no power's class.
const PickupClass* PickupClassOf(const PowerPickup& pickup);
