#pragma once
// A player's display name: 3 to 20 characters of UTF-8, letters, digits, single blanks inside
// and the marks - _ . ' ; no control, format (bidi) or combining characters. Names are unique
// by their key, the name folded to lower case letter by letter.
#include <string>
#include <string_view>

class DisplayName {
 public:
  // The folded key of a valid name; throws ApiError (400) naming what is wrong.
  static std::string KeyOf(std::string_view name);
};
