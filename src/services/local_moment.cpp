/*
 * Converts calendar fields to and from fixed-form text and measures the days between two moments.
 * Both moments are turned into seconds from 1970-01-01 as if each day had 86400 seconds, then
 * subtracted. Parse checks the layout first, then the digits, then the ranges, so a moment it
 * returns is a date that exists.
 */
#include "services/local_moment.h"

#include <cstdio>

#include "platform/objects/wall_clock.h"

namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  year -= month <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted first to round down: -1 falls
  // in era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  // March 1 gives day 0 and January 1 gives (153 * 10 + 2) / 5 = 306.
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // An era of 400 years has 146097 days. For 1970-01-01 the era is 4 and dayOfEra 135080: 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + dayOfEra - 719468;
}

// The number made of text[at, at + count), all of them digits; -1 when they are not.
int Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

LocalMoment LocalMoment::Now() {
  const std::tm fields = platform::WallClock::LocalFields(platform::WallClock::Now());
  return LocalMoment{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                     fields.tm_hour,        fields.tm_min,     fields.tm_sec};
}

std::optional<LocalMoment> LocalMoment::Parse(std::string_view text) {
  constexpr std::string_view kShape = "00/00/0000 00:00:00";
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i)
    if (kShape[i] != '0' && text[i] != kShape[i]) return std::nullopt;
  LocalMoment moment{Digits(text, 6, 4), Digits(text, 0, 2),  Digits(text, 3, 2),
                     Digits(text, 11, 2), Digits(text, 14, 2), Digits(text, 17, 2)};
  // A -1 from Digits fails the lower bound of its field. The month is tested before DaysInMonth
  // uses it as an index.
  if (moment.year < 1 || moment.month < 1 || moment.month > 12 || moment.day < 1 ||
      moment.day > DaysInMonth(moment.year, moment.month) || moment.hour < 0 || moment.hour > 23 ||
      moment.minute < 0 || moment.minute > 59 || moment.second < 0 || moment.second > 59)
    return std::nullopt;
  return moment;
}

std::string LocalMoment::ToText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute, second);
  return text;
}

int64_t LocalMoment::WholeDaysSince(const LocalMoment& earlier) const {
  // From 23:00 to 22:00 the next day is 82800 seconds, so 0 days; one hour more makes 1.
  return (SecondsOnTheCalendar() - earlier.SecondsOnTheCalendar()) / kSecondsPerDay;
}

int64_t LocalMoment::SecondsOnTheCalendar() const {
  return DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
}
