// The power table and the pickup classes are hand-written rows: a row copied from its neighbour
// and half edited still compiles. These catch that.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "powers/pickup_classes.h"
#include "powers/power_pickup.h"
#include "powers/power_scene.h"
#include "powers/power_table.h"

namespace {

class PowerTableTest : public fixtures::PowerSceneTest {};

// Every column that names one power's own field or name holds eight different values; member
// pointers have no order, so the fields are told apart by where they sit in one scheduler.
TEST_F(PowerTableTest, NoTwoRowsShareAFieldOrAName) {
  PowerManager& p = powers();
  std::set<std::string> names, flags, counts, runFields;
  std::set<const void*> runLengths, powerCounts, actives, templates, triggers;
  std::size_t scoreRows = 0;
  for (const PowerRow& power : PowerTable()) {
    names.insert(power.name());
    flags.insert(power.activeField);
    counts.insert(power.record().countField);
    runFields.insert(power.record().runLengthField);
    runLengths.insert(&(p.*power.runLength));
    powerCounts.insert(&(p.*power.count));
    actives.insert(&(p.*power.active));
    templates.insert(&(p.*power.pickupTemplate));
    const bool onScore = power.trigger != PowerTrigger::LowLife;
    EXPECT_EQ(power.triggerScore != nullptr, onScore) << power.name();
    EXPECT_EQ(power.placementCheck != nullptr, onScore) << power.name();
    if (onScore) {
      triggers.insert(&(p.*power.triggerScore));
      ++scoreRows;
    }
  }
  for (std::size_t size : {names.size(), flags.size(), counts.size(), runFields.size(),
                           runLengths.size(), powerCounts.size(), actives.size(), templates.size()})
    EXPECT_EQ(size, kPowerKinds);
  EXPECT_EQ(triggers.size(), scoreRows);
}

// The class added for a power is the class recognised as that power's, and no other's.
TEST_F(PowerTableTest, EachPowerRecognisesThePickupClassAddedForItAndNoOther) {
  for (const PowerRow& adding : PowerTable()) {
    const PickupClass& added = PickupClassOf(adding.kind);
    platform::GameObject& pickup = scene().CreateTemplate(added.name);
    added.add(pickup);
    const PowerPickup* behaviour = pickup.GetComponent<PowerPickup>();
    ASSERT_NE(behaviour, nullptr) << added.name;
    EXPECT_EQ(PickupClassOf(*behaviour), &added) << added.name;
  }
}

}  // namespace
