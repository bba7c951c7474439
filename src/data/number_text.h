#pragma once
#include <string>

// How numbers read on screen: scores and life in the shortest decimal form that reads back as
// the same 32-bit float, never in exponent form (120, 62.5, 0.1, 1000000, -3).
class NumberText {
 public:
  static std::string General(float value);
  // `value` with exactly two decimals, halves rounded away from zero (45.00, 33.33, 0.13).
  static std::string TwoDecimals(float value);
};
