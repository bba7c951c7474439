/*
 * Gives each power a fixed title and one-line description, and derives the floating pickup name
 * from that same title so the two cannot disagree.
 */
#include "scenes/power_words.h"

#include <cctype>
#include <stdexcept>

PowerWords WordsOf(PowerKind power) {
  switch (power) {
    case PowerKind::Thund: return {"Thunder", "freezes every virus for a few seconds"};
    case PowerKind::Bomb: return {"Bomb", "clears every virus on the floor"};
    case PowerKind::SpeedSlow: return {"Slow", "your tablets fly weaker: leave it"};
    case PowerKind::Shied: return {"Shield", "a coat that destroys what touches you"};
    case PowerKind::Shoot: return {"Double shot", "fires two tablets at once"};
    case PowerKind::Toxic: return {"Toxic", "a virus throws toxic at you: leave it"};
    case PowerKind::Rocket: return {"Rockets", "one rocket flies at each virus"};
    case PowerKind::PlayerHealth: return {"Health", "heals you"};
  }
  // Reached only by a value that no case above handles; with no default in the switch, compilers
  // that check enums can report a missing case.
  throw std::logic_error("a power without its words");
}

std::string PickupTitleOf(PowerKind power, bool hazard) {
  std::string title = WordsOf(power).title;
  // Passing a negative char to toupper is undefined, hence the cast to unsigned char first.
  for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hazard ? title + " - AVOID" : title;
}
