#include "platform/objects/number_chars.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The strtod path stands in for the standard's floating-point from_chars where a library lacks
// it; held against the real one here, text by text: the value, where it stopped, and the error.
TEST(NumberCharsTest, StrtodReadsWhatFromCharsReads) {
  // Many of these are texts on which strtod alone would differ: it skips leading blanks, takes a
  // plus sign and reads hexadecimal, whereas from_chars reads just the 0 of "0x1p3" and stops at
  // the x.
  const std::vector<std::string> texts{
      "0",      "-0",  "62.5",  "1e3",     "1E-3",  "3.",    ".5",     "-.5",       "12abc",    "1e",
      "1e+",    "inf", "-inf",  "nan",     "",      "-",     " 1",     "+1",        "0x1p3",    "-0x10",
      "1e999",  "abc", "00012", "1.5e-2x", "2.5 3", "1e-400", "0.1",   "123456789", "\t2",      "-+1"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("'" + text + "'");
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // A start value that no text here yields. When from_chars fails it leaves its output alone, so
    // both must still be 7.
    double expected = 7;
    double actual = 7;
    const auto want = std::from_chars(first, last, expected);
    const auto got = platform::FromCharsByStrtod(first, last, actual);
    EXPECT_EQ(got.ec, want.ec);
    EXPECT_EQ(got.ptr - first, want.ptr - first);
    // NaN is not equal to itself and needs its own check.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(actual));
    } else {
      EXPECT_EQ(actual, expected);
      // Tells -0 from 0, which compare as equal.
      EXPECT_EQ(std::signbit(actual), std::signbit(expected));
    }
  }
}

TEST(NumberCharsTest, StrtodReadsFloatsToTheNearestFloat) {
  // 16777217 lies halfway between two floats and goes to the even one, 16777216. 1e39 fits a
  // double but not a float, so it has to be reported as out of range.
  for (const char* text : {"0.1", "16777217", "3.4028235e38", "1e39", "1.17549435e-38"}) {
    SCOPED_TRACE(text);
    const char* last = text + std::strlen(text);
    float expected = 7;
    float actual = 7;
    const auto want = std::from_chars(text, last, expected);
    const auto got = platform::FromCharsByStrtod(text, last, actual);
    EXPECT_EQ(got.ec, want.ec);
    EXPECT_EQ(actual, expected);
  }
}

// The printf path must print the same shortest fixed text as to_chars for every kind of float.
TEST(NumberCharsTest, PrintfWritesWhatToCharsWrites) {
  const std::vector<float> values{0.0f,   -0.0f, 62.5f, 0.1f,   1.0f / 3,   123456789.0f, 1e-7f,
                                  3e38f,  -2.5f, 1e-45f, 16777216.0f, std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(), std::nanf("")};
  for (float value : values) {
    std::array<char, 256> want{};
    std::array<char, 256> got{};
    const auto expected = std::to_chars(want.data(), want.data() + want.size(), value, std::chars_format::fixed);
    const auto actual = platform::ToCharsFixedByPrintf(got.data(), got.data() + got.size(), value);
    // Neither function ends its text with a nul, so the length is taken from the returned pointer.
    EXPECT_EQ(std::string(got.data(), actual.ptr), std::string(want.data(), expected.ptr));
    EXPECT_EQ(actual.ec, std::errc());
  }
}

TEST(NumberCharsTest, PrintfReportsATooSmallBuffer) {
  std::array<char, 4> buffer{};
  const auto result = platform::ToCharsFixedByPrintf(buffer.data(), buffer.data() + buffer.size(), 123456.0f);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
}

}  // namespace
