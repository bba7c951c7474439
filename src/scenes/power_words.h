#pragma once
// What a player calls each power and one line on what it does: the "How to play" page and the
// name over a game's first pickup of each kind say the same.
#include <string>

#include "data/power_records.h"

struct PowerWords {
  const char* title;  // "Thunder"
  const char* line;   // "freezes every virus for a few seconds"
};

// A power added to the table without its words does not get past its first scene.
PowerWords WordsOf(PowerKind power);
// The name floated over the pickup: in capitals, a hazard's with a warning.
std::string PickupTitleOf(PowerKind power, bool hazard);
