#include "platform/objects/number_chars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool IsHexPrefix(const char* first, const char* last) {
  return last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
}

template <class Number, class Parse>
std::from_chars_result ParseWith(const char* first, const char* last, Number& value, Parse parse) {
  const char* digits = first < last && *first == '-' ? first + 1 : first;
  // strtod takes what from_chars refuses: leading spaces, a '+', and hexadecimal after "0x",
  // where from_chars reads the "0" alone.
  if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+')
    return {first, std::errc::invalid_argument};
  if (IsHexPrefix(digits, last)) {
    value = first == digits ? Number(0) : -Number(0);
    return {digits + 1, std::errc()};
  }
  const std::string text(first, last);  // strtod needs the terminating zero
  char* stop = nullptr;
  errno = 0;
  const Number parsed = parse(text.c_str(), &stop);
  if (stop == text.c_str()) return {first, std::errc::invalid_argument};
  const char* end = first + (stop - text.c_str());
  if (errno == ERANGE) return {end, std::errc::result_out_of_range};  // value left as it was
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

std::from_chars_result FromCharsByStrtod(const char* first, const char* last, double& value) {
  return ParseWith(first, last, value, [](const char* text, char** stop) { return std::strtod(text, stop); });
}

std::from_chars_result FromCharsByStrtod(const char* first, const char* last, float& value) {
  return ParseWith(first, last, value, [](const char* text, char** stop) { return std::strtof(text, stop); });
}

std::to_chars_result ToCharsFixedByPrintf(char* first, char* last, float value) {
  // The fewest decimals that read back as the same float; a float needs at most 149.
  char buffer[256];
  int length = 0;
  for (int decimals = 0; decimals <= 149; ++decimals) {
    length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    if (!std::isfinite(value) || std::strtof(buffer, nullptr) == value) break;
  }
  if (length > last - first) return {last, std::errc::value_too_large};
  std::memcpy(first, buffer, static_cast<std::size_t>(length));
  return {first + length, std::errc()};
}

}  // namespace platform
