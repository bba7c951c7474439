/*
 * Checks that turning a float into a 32-bit integer drops the fraction and gives a defined result
 * for values that do not fit.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/objects/math.h"

namespace {

TEST(TruncateToIntTest, DropsTheFractionAndHoldsEverythingElseToTheIntRange) {
  using Limits = std::numeric_limits<int32_t>;
  using Float = std::numeric_limits<float>;
  // Floats just below 2^31 are 128 apart, so 2147483520 is the last that fits. A plain cast of
  // anything larger, or of NaN, is undefined in C++.
  const struct {
    float value;
    int32_t expected;
  } cases[] = {
      {1.9f, 1},
      {-1.9f, -1},
      {0.0f, 0},
      {16777216.0f, 16777216},
      {2147483520.0f, 2147483520},  // the largest float below 2^31
      {2147483648.0f, Limits::max()},  // what 2^31 - 1 becomes as a float
      {-2147483648.0f, Limits::min()},
      {3e38f, Limits::max()},
      {-3e38f, Limits::min()},
      {Float::infinity(), Limits::max()},
      {-Float::infinity(), Limits::min()},
      {Float::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::math::TruncateToInt(c.value), c.expected) << c.value;
}

}  // namespace
