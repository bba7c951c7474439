// The power table is hand-written rows of member pointers: a row copied from its neighbour and
// half edited still compiles. These catch that.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "powers/power_pickup.h"
#include "powers/power_scene.h"
#include "powers/power_table.h"

namespace {

class PowerTableTest : public fixtures::PowerSceneTest {};

// Every column that names one power's own field or name holds eight different values; member
// pointers have no order, so the fields are told apart by where they sit in one scheduler.
TEST_F(PowerTableTest, NoTwoRowsShareAFieldOrAName) {
  PowerManager& p = powers();
  std::set<std::string> names, classes, flags, counts, runFields;
  std::set<const void*> runLengths, powerCounts, actives, templates, triggers;
  std::size_t scoreRows = 0;
  for (const PowerRow& power : PowerTable()) {
    names.insert(power.name());
    classes.insert(power.pickupClass);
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
  for (std::size_t size : {names.size(), classes.size(), flags.size(), counts.size(), runFields.size(),
                           runLengths.size(), powerCounts.size(), actives.size(), templates.size()})
    EXPECT_EQ(size, kPowerKinds);
  EXPECT_EQ(triggers.size(), scoreRows);
}

// The class a row adds to a pickup is the class the same row, and only that row, recognises.
TEST_F(PowerTableTest, EachRowRecognisesThePickupItAddsAndNoOther) {
  for (const PowerRow& adding : PowerTable()) {
    platform::GameObject& pickup = scene().CreateTemplate(adding.pickupClass);
    adding.addPickup(pickup);
    const PowerPickup* behaviour = pickup.GetComponent<PowerPickup>();
    ASSERT_NE(behaviour, nullptr) << adding.pickupClass;
    for (const PowerRow& asking : PowerTable())
      EXPECT_EQ(asking.isPickup(*behaviour), &asking == &adding) << adding.pickupClass << " asked by " << asking.pickupClass;
  }
}

}  // namespace
