#include "data/number_text.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/objects/number_chars.h"

std::string NumberText::General(float value) {
  // Fixed notation keeps big scores as digits; the shortest round-trip keeps 62.5 from turning
  // into 62.500000.
  std::array<char, 64> buffer{};
  auto result = platform::ToCharsFixed(buffer.data(), buffer.data() + buffer.size(), value);
  return std::string(buffer.data(), result.ptr);
}

std::string NumberText::TwoDecimals(float value) {
  std::array<char, 64> buffer{};
  double wide = value;
  if (!std::isfinite(wide)) {
    std::snprintf(buffer.data(), buffer.size(), "%.2f", wide);
    return buffer.data();
  }
  // A float times 100 is exact in a double, so the rounding sees the true hundredths; printf
  // would round an exact half to even (0.125 to 0.12).
  double hundredths = std::round(std::fabs(wide) * 100.0);
  std::snprintf(buffer.data(), buffer.size(), "%03.0f", hundredths);
  const std::string digits = buffer.data();
  const size_t whole = digits.size() - 2;
  return (wide < 0 && hundredths > 0 ? "-" : "") + digits.substr(0, whole) + "." + digits.substr(whole);
}
