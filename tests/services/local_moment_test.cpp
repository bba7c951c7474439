// Reading the stored release moment and counting whole calendar days.
#include "services/local_moment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/wall_clock.h"

namespace {

// A failed EXPECT does not end the test, so value_or hands back a default moment rather than
// reading an empty optional. ASSERT is no choice here, as it cannot be used in a function that
// returns a value.
LocalMoment At(const char* text) {
  std::optional<LocalMoment> moment = LocalMoment::Parse(text);
  EXPECT_TRUE(moment.has_value()) << text;
  return moment.value_or(LocalMoment{});
}

TEST(LocalMomentTest, OnlyTheExactPatternOfAnExistingMomentParses) {
  struct Case {
    std::string text;
    std::optional<std::string> back;  // the moment written out again; none: no moment
  };
  // The leap day cases cover the century rule: 1900 divides by 100 but not by 400 and has no 29
  // February, while 2000 divides by 400 and has one.
  const std::vector<Case> cases = {
      {"07/02/2020 16:58:09", "07/02/2020 16:58:09"},
      {"02/29/2020 00:00:00", "02/29/2020 00:00:00"},
      {"12/31/9999 23:59:59", "12/31/9999 23:59:59"},
      {"02/29/2021 00:00:00", std::nullopt},  // not a leap year
      {"02/29/1900 00:00:00", std::nullopt},
      {"02/29/2000 12:00:00", "02/29/2000 12:00:00"},
      {"04/31/2020 10:00:00", std::nullopt},
      {"13/01/2020 10:00:00", std::nullopt},
      {"00/10/2020 10:00:00", std::nullopt},
      {"07/00/2020 10:00:00", std::nullopt},
      {"07/02/2020 24:00:00", std::nullopt},
      {"07/02/2020 16:60:09", std::nullopt},
      {"07/02/2020 16:58:60", std::nullopt},
      {"07/02/0000 16:58:09", std::nullopt},
      {"7/2/2020 16:58:09", std::nullopt},    // every field with all its digits
      {"07/02/20 16:58:09", std::nullopt},
      {"07-02-2020 16:58:09", std::nullopt},
      {"07/02/2020T16:58:09", std::nullopt},
      {"07/02/2020 16:58:09 ", std::nullopt},
      {" 07/02/2020 16:58:09", std::nullopt},
      {"07/02/2020 4:58:09 PM", std::nullopt},
      {"+7/02/2020 16:58:09", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<LocalMoment> moment = LocalMoment::Parse(c.text);
    // Must stop the test on a mismatch, because the comparison below reads c.back without checking
    // it.
    ASSERT_EQ(moment.has_value(), c.back.has_value());
    if (moment) {
      EXPECT_EQ(moment->ToText(), *c.back);
    }
  }
}

TEST(LocalMomentTest, WholeDaysCountTheCalendarAndTruncateTowardsZero) {
  struct Case {
    const char* earlier;
    const char* later;
    int64_t days;
  };
  // One second short of three days counts as 2. A day and a half back is -1.5 days and gives -1,
  // where rounding down would give -2.
  const std::vector<Case> cases = {
      {"07/02/2020 16:58:09", "07/05/2020 16:58:09", 3},
      {"07/02/2020 16:58:09", "07/05/2020 16:58:08", 2},
      {"07/02/2020 16:58:09", "07/02/2020 16:58:09", 0},
      {"07/02/2020 16:58:09", "07/01/2020 04:58:09", -1},  // a day and a half back
      {"02/28/2020 12:00:00", "03/01/2020 12:00:00", 2},   // over a leap day
      {"02/28/2021 12:00:00", "03/01/2021 12:00:00", 1},
      {"12/31/2020 23:59:59", "01/01/2021 00:00:00", 0},
      {"07/02/2020 16:58:09", "07/02/2021 16:58:09", 365},
      // Calendar days: a daylight-saving change in between does not shift the count.
      {"03/27/2021 12:00:00", "03/30/2021 12:00:00", 3},
      {"10/30/2021 12:00:00", "11/02/2021 12:00:00", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.earlier) + " to " + c.later);
    EXPECT_EQ(At(c.later).WholeDaysSince(At(c.earlier)), c.days);
  }
}

TEST(LocalMomentTest, NowIsTheWallClockReadInLocalTime) {
  std::tm fields{};
  // tm_year counts from 1900 and tm_mon from 0, so 5 is June.
  fields.tm_year = 2021 - 1900;
  fields.tm_mon = 5;  // June
  fields.tm_mday = 9;
  fields.tm_hour = 7;
  fields.tm_min = 5;
  fields.tm_sec = 3;
  // A negative value lets mktime work out whether daylight saving applies on that date; a wrong
  // fixed flag could shift the hour.
  fields.tm_isdst = -1;
  platform::WallClock::Fix(std::chrono::system_clock::from_time_t(std::mktime(&fields)));
  EXPECT_EQ(LocalMoment::Now().ToText(), "06/09/2021 07:05:03");
  // The fixed time is static and would otherwise stay in force for the tests that run after this
  // one.
  platform::WallClock::Fix(std::nullopt);
  // Read before WallClock::Now, so that a clock running on system time cannot give an earlier
  // moment.
  const auto before = std::chrono::system_clock::now();
  EXPECT_GE(platform::WallClock::Now(), before) << "back on the system clock";
}

}  // namespace
