#pragma once
// The device's calendar clock, apart from the game clock of time.h: what day and hour it is.
// Offers: Now(), the system clock unless a moment has been fixed, so tests and the scripted
// runner can put the game on any date; LocalFields() breaks a moment down in the local time zone.
// Limits: main thread only; second resolution for the broken-down form.
#include <chrono>
#include <ctime>
#include <optional>

namespace platform {

class WallClock {
 public:
  using Moment = std::chrono::system_clock::time_point;
  static Moment Now();
  static void Fix(std::optional<Moment> moment);
  static std::tm LocalFields(Moment moment);
};

}  // namespace platform
