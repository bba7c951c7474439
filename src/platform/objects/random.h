#pragma once
// The shared random generator. Seedable (--seed), and the same numbers for the same seed on
// every platform: the draws are our own arithmetic on PCG32, not the standard distributions.
// Integers come from [a, b) and give a when b is not above a; directions are uniform on the
// unit sphere.
#include <cstdint>

#include "platform/objects/math.h"

namespace platform {

class Random {
 public:
  static void Seed(uint64_t seed);
  static int Range(int a, int b);
  // A float in [a, b).
  static float Range(float a, float b);
  // A float in [0, 1).
  static float Value();
  static Vector3 OnUnitSphere();

 private:
  static uint32_t Next();
};

}  // namespace platform
