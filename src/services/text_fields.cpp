/*
 * Cuts text by comma position and copies each piece into its own string; blanks round a field stay
 * until a caller uses Trim.
 */
#include "services/text_fields.h"

namespace {
constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
}

std::vector<std::string> TextFields::SplitAtCommas(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  // For "a,,b" the commas at 1 and 2 give "a" and an empty field; the rest, "b", follows after the
  // loop.
  for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', begin)) {
    fields.emplace_back(text.substr(begin, comma - begin));
    begin = comma + 1;
  }
  fields.emplace_back(text.substr(begin));
  return fields;
}

std::vector<std::string> TextFields::LeadingFields(std::string_view text, std::size_t count) {
  std::vector<std::string> fields;
  std::size_t begin = 0;
  while (fields.size() < count) {
    const std::size_t comma = text.find(',', begin);
    fields.emplace_back(text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin));
    if (comma == std::string_view::npos) break;
    begin = comma + 1;
  }
  return fields;
}

std::string TextFields::Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kWhiteSpace);
  // With nothing but white space there is no start, and substr at npos would throw.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kWhiteSpace);
  return std::string(text.substr(first, last - first + 1));
}
