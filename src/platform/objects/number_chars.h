#pragma once
// Decimal numbers to and from text as <charconv> does it: the "C" locale whatever the process's,
// no leading spaces or '+', and for output the shortest text that reads back as the same value.
// Offers: FromChars for integers and floating point, ToCharsFixed for a float in fixed notation.
// The standard library's floating-point forms are used where it has them; the web build's
// libc++ has only the integer ones, and there the same results come from strtod and printf
// (FromCharsByStrtod, ToCharsFixedByPrintf, kept visible so tests hold them to the standard's).
#include <charconv>
#include <type_traits>

namespace platform {

std::from_chars_result FromCharsByStrtod(const char* first, const char* last, double& value);
std::from_chars_result FromCharsByStrtod(const char* first, const char* last, float& value);
std::to_chars_result ToCharsFixedByPrintf(char* first, char* last, float value);

template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
#ifndef __cpp_lib_to_chars
  if constexpr (std::is_floating_point_v<Number>) {
    return FromCharsByStrtod(first, last, value);
  } else
#endif
  {
    return std::from_chars(first, last, value);
  }
}

inline std::to_chars_result ToCharsFixed(char* first, char* last, float value) {
#ifdef __cpp_lib_to_chars
  return std::to_chars(first, last, value, std::chars_format::fixed);
#else
  return ToCharsFixedByPrintf(first, last, value);
#endif
}

}  // namespace platform
