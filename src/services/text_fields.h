#pragma once
#include <string>
#include <string_view>
#include <vector>

// Cutting a line of text into fields: the cross-promotion feed and the lists of the
// configuration.
class TextFields {
 public:
  // Cut at every comma, nothing else: n commas give n + 1 fields, empty ones included.
  static std::vector<std::string> SplitAtCommas(std::string_view text);
  // The first `count` of those fields (fewer when the text has fewer), found in place: a body
  // of millions of commas costs no more than the fields asked for.
  static std::vector<std::string> LeadingFields(std::string_view text, std::size_t count);
  // Without the blanks, tabs and line breaks at either end.
  static std::string Trim(std::string_view text);
};
