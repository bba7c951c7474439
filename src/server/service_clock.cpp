/*
 * Counts time in microseconds, days and weeks since 1970 UTC and converts moments to and from
 * text. The clock adds a movable offset to the system's time; day and week numbers are rounded
 * down, so periods before 1970 are numbered in the same way as later ones.
 */
#include "server/service_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>

namespace {
constexpr int64_t kMicrosPerDay = 86'400'000'000;
// 1970-01-01 was a Thursday: three days after a Monday.
constexpr int32_t kDaysFromMondayAtEpoch = 3;

// Rounds down where / rounds towards zero: -1 by 7 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

int64_t SystemMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

int64_t ServiceClock::NowMicros() const { return SystemMicros() + offsetMicros.load(); }

void ServiceClock::Set(int64_t micros) { offsetMicros.store(micros - SystemMicros()); }

int32_t ServiceClock::DayOf(int64_t micros) { return static_cast<int32_t>(FloorDiv(micros, kMicrosPerDay)); }

// Sunday 4 January 1970 is day 3 and gives 6 / 7 = 0; the Monday after it is day 4 and gives 7 / 7
// = 1.
int32_t ServiceClock::WeekOf(int64_t micros) {
  return static_cast<int32_t>(FloorDiv(DayOf(micros) + kDaysFromMondayAtEpoch, 7));
}

int64_t ServiceClock::DayStartMicros(int32_t day) { return static_cast<int64_t>(day) * kMicrosPerDay; }

int64_t ServiceClock::WeekStartMicros(int32_t week) {
  return DayStartMicros(static_cast<int32_t>(static_cast<int64_t>(week) * 7 - kDaysFromMondayAtEpoch));
}

std::string ServiceClock::Iso(int64_t micros) {
  const std::time_t seconds = static_cast<std::time_t>(FloorDiv(micros, 1'000'000));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

int64_t ServiceClock::ParseIso(const std::string& text) {
  std::tm utc{};
  // %n is not counted among sscanf's six results and is reached only after the Z matched, so this
  // stays 0 when the Z is missing.
  int consumed = 0;
  if (text.size() != 20 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &utc.tm_year, &utc.tm_mon, &utc.tm_mday, &utc.tm_hour,
                  &utc.tm_min, &utc.tm_sec, &consumed) != 6 ||
      consumed != 20)
    throw std::invalid_argument("not a UTC moment like 2027-01-04T05:21:32Z");
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  // timegm reads the fields as UTC; mktime would apply the machine's time zone.
  return static_cast<int64_t>(timegm(&utc)) * 1'000'000;
}
