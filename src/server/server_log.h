#pragma once
// The server's log: one line per event on standard error, with every piece of outside text
// escaped so a client cannot forge or split a line. Secrets and tokens are never passed here.
#include <string>
#include <string_view>

class ServerLog {
 public:
  static void Line(const std::string& text);
  // Outside text as it may appear in a line: printable ASCII kept, the rest as \xNN, at most
  // 80 bytes.
  static std::string Outside(std::string_view text);
};
