/*
 * Seeds the shared generator and checks what it draws: integers from a range that leaves out its
 * upper bound, and directions of length one. Each test seeds before it draws, so the counts and
 * averages held to a tolerance come out the same from run to run and do not depend on which tests
 * ran before.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>

#include "platform/objects/random.h"

namespace {

TEST(RandomTest, IntegersComeFromTheHalfOpenRangeAndTheLowerBoundWhenEmpty) {
  platform::Random::Seed(7);
  std::map<int, int> seen;
  for (int i = 0; i < 10000; ++i) {
    int r = platform::Random::Range(1, 100);
    ASSERT_GE(r, 1);
    ASSERT_LT(r, 100);
    ++seen[r];
  }
  EXPECT_EQ(seen.size(), 99u);
  EXPECT_EQ(platform::Random::Range(5, 5), 5);
  EXPECT_EQ(platform::Random::Range(5, 2), 5);
  EXPECT_EQ(platform::Random::Range(0, 1), 0);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(platform::Random::Range(0, 2) / 2, 0);
  // The width of this range, 2^32 - 1, does not fit in an int, so a signed subtraction of the
  // bounds would overflow.
  int wide = platform::Random::Range(INT32_MIN, INT32_MAX);
  EXPECT_LT(wide, INT32_MAX);
}

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
  auto draw = [](uint64_t seed) {
    platform::Random::Seed(seed);
    std::array<int, 8> values{};
    for (int& v : values) v = platform::Random::Range(0, 1000000);
    return values;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

TEST(RandomTest, IntegerDrawsAreEvenlySpread) {
  platform::Random::Seed(11);
  std::array<int, 3> buckets{};
  const int n = 99000;
  for (int i = 0; i < n; ++i) {
    int r = platform::Random::Range(1, 100);
    // Values 1-33, 34-66 and 67-99 make three buckets of 33 values, so 99000 draws should put
    // about 33000 in each, within 990.
    ++buckets[r < 34 ? 0 : (r > 66 ? 2 : 1)];
  }
  for (int count : buckets) EXPECT_NEAR(count, n / 3, n / 100);
}

TEST(RandomTest, DirectionsAreUniformOnTheUnitSphere) {
  platform::Random::Seed(3);
  const int n = 60000;
  platform::Vector3 sum{0, 0, 0};
  std::array<int, 4> heightBands{};  // equal bands of z hold equal areas of the sphere
  for (int i = 0; i < n; ++i) {
    platform::Vector3 d = platform::Random::OnUnitSphere();
    ASSERT_NEAR(glm::length(d), 1.0f, 1e-5f);
    sum += d;
    ++heightBands[std::min(3, static_cast<int>((d.z + 1) * 2))];
  }
  EXPECT_LT(glm::length(sum / static_cast<float>(n)), 0.02f);
  for (int count : heightBands) EXPECT_NEAR(count, n / 4, n / 50);
}

}  // namespace
