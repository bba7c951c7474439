/*
 * Checks how floats become text in two forms: the shortest decimal that still reads back as the
 * same float, and a fixed two-decimal form. Expected strings are literal, and the rounding cases
 * depend on the float actually stored.
 */
#include "data/number_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

namespace {

struct Case {
  float value;
  const char* text;
};

TEST(NumberTextTest, GeneralIsTheShortestDecimalWithoutExponent) {
  const Case cases[] = {
      {120, "120"},          {62.5f, "62.5"},           {0.1f, "0.1"},       {1000000, "1000000"},
      {-3, "-3"},            {0, "0"},                  {0.3f, "0.3"},       {123456.7f, "123456.7"},
      {16777216, "16777216"}, {1e10f, "10000000000"},   {2.5e-5f, "0.000025"}, {100, "100"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::General(c.value), c.text) << c.text;
}

TEST(NumberTextTest, GeneralReadsBackAsTheSameFloat) {
  // Shortest must not mean lossy: every text parses back to the float it came from.
  const float values[] = {1.0f / 3, 2.0f / 3, 0.7f, 99999.99f, 3.4e38f, std::numeric_limits<float>::denorm_min()};
  for (float value : values) {
    std::string text = NumberText::General(value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    EXPECT_EQ(text.find('e'), std::string::npos) << text;
  }
}

TEST(NumberTextTest, TwoDecimalsRoundsHalvesAwayFromZero) {
  // 0.125 is exact in binary, so it is a true half and goes up to 0.13; 2.675f is stored just
  // below the half, giving 2.67.
  const Case cases[] = {
      {45, "45.00"},   {100.0f / 3, "33.33"}, {100, "100.00"},  {0, "0.00"},       {12.5f, "12.50"},
      {0.125f, "0.13"}, {0.375f, "0.38"},    {2.675f, "2.67"}, {-0.125f, "-0.13"}, {-0.001f, "0.00"},
      {0.004f, "0.00"}, {99.995f, "100.00"}, {1e9f, "1000000000.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberText::TwoDecimals(c.value), c.text) << c.text;
}

}  // namespace
