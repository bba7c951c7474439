/*
 * Gives the current calendar time, or a moment that was fixed in its place, and splits moments
 * into local date and time fields.
 */
#include "platform/objects/wall_clock.h"

namespace platform {
namespace {

std::optional<WallClock::Moment>& Fixed() {
  static std::optional<WallClock::Moment> fixed;
  return fixed;
}

}  // namespace

WallClock::Moment WallClock::Now() { return Fixed() ? *Fixed() : std::chrono::system_clock::now(); }

// An empty value returns Now to the system clock.
void WallClock::Fix(std::optional<Moment> moment) { Fixed() = moment; }

std::tm WallClock::LocalFields(Moment moment) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm fields{};
  localtime_r(&seconds, &fields);
  return fields;
}

}  // namespace platform
