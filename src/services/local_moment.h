#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A local date and time to the second, as the calendar on the device shows it: no time zone and
// no daylight-saving shift, so the days between two moments are calendar days.
class LocalMoment {
 public:
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  static LocalMoment Now();
  // Exactly "MM/dd/yyyy HH:mm:ss" (24-hour clock, every field with all its digits, nothing before
  // or after), a date that exists; anything else is no moment.
  static std::optional<LocalMoment> Parse(std::string_view text);
  // The same form as Parse reads.
  std::string ToText() const;
  // Whole days from `earlier` to this moment, truncated towards zero.
  int64_t WholeDaysSince(const LocalMoment& earlier) const;

 private:
  int64_t SecondsOnTheCalendar() const;
};
