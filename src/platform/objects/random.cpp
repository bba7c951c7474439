/*
 * Draws random integers, floats and directions from one PCG32 generator that the whole process
 * shares, so a draw in one place shifts what later callers get. Seeding sets up its state, and the
 * public draws turn raw 32-bit words into their ranges.
 */
#include "platform/objects/random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

struct Pcg32 {
  uint64_t state = 0x853c49e6748fea9bULL;
  uint64_t increment = 0xda3e39cb94b95bdbULL;

  uint32_t Next() {
    uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rotation = static_cast<uint32_t>(old >> 59u);
    return (shifted >> rotation) | (shifted << ((32u - rotation) & 31u));
  }
  // The increment is forced odd, which a generator with a power-of-two modulus needs for its full
  // period. The shift drops the seed's top bit there, but the sum into the state still carries it.
  void Seed(uint64_t seed) {
    state = 0;
    increment = (seed << 1u) | 1u;
    Next();
    state += seed ^ 0x9E3779B97F4A7C15ULL;
    Next();
  }
};

Pcg32& Generator() {
  static Pcg32 generator;
  return generator;
}

}  // namespace

void Random::Seed(uint64_t seed) { Generator().Seed(seed); }
uint32_t Random::Next() { return Generator().Next(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
  // Lemire's multiply-and-reject: unbiased for every span.
  uint64_t product = uint64_t{Next()} * span;
  uint32_t low = static_cast<uint32_t>(product);
  if (low < span) {
    // This is 2^32 mod span, by unsigned wraparound: for a span of 6 it is 4, so products with a
    // low half of 0 to 3 are redrawn.
    const uint32_t threshold = static_cast<uint32_t>(-span) % span;
    while (low < threshold) {
      product = uint64_t{Next()} * span;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(product >> 32));
}

// The top 24 bits fit a float exactly, so the largest result is 1 - 2^-24 and never rounds up to
// 1.
float Random::Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float a, float b) {
  if (b <= a) return a;
  float value = a + (b - a) * Value();
  return value < b ? value : a;  // rounding must not reach b
}

Vector3 Random::OnUnitSphere() {
  // Archimedes: z uniform in [-1, 1] and a uniform angle give a uniform point on the sphere.
  float z = 2.0f * Value() - 1.0f;
  float angle = 2.0f * std::numbers::pi_v<float> * Value();
  float radius = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {radius * std::cos(angle), radius * std::sin(angle), z};
}

}  // namespace platform
