#pragma once
// A line on standard error that stops the program (a bad flag, script or data file).
// Offers: Print, which escapes what the text carries from outside as log lines do, so a value
// echoed back cannot move the cursor, clear the terminal or break the one line in two.
#include <string_view>

namespace platform {

class ErrorLine {
 public:
  static void Print(std::string_view text);
};

}  // namespace platform
