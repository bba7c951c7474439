#pragma once
// What a tuning file may not do although every value reads well on its own: place spawn points
// or pickup anchors outside the arena, or spread viruses and pickups wider than it is. A level
// tuned so would never end (no virus reaches the player, none can be shot).
#include <string>

class Tuning;

class TuningPlayability {
 public:
  // Throws DataFileError with the one line that names file, section and field.
  static void Check(const Tuning& tuning, const std::string& fileName);
};
