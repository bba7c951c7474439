/*
 * Writes stamped log lines to standard error, one at a time under a mutex, and quotes outside text
 * for them.
 */
#include "server/server_log.h"

#include <cstdio>
#include <mutex>

#include "server/service_clock.h"

namespace {
constexpr size_t kOutsideBytesShown = 80;
std::mutex lineMutex;
}  // namespace

void ServerLog::Line(const std::string& text) {
  // A fresh ServiceClock has no offset, so lines carry the system's time even when a test has
  // moved the server's clock.
  const std::string stamped = ServiceClock::Iso(ServiceClock{}.NowMicros()) + " " + text + "\n";
  std::lock_guard lock(lineMutex);
  std::fputs(stamped.c_str(), stderr);
}

std::string ServerLog::Outside(std::string_view text) {
  std::string out = "\"";
  for (size_t i = 0; i < text.size() && i < kOutsideBytesShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Quote and backslash are escaped too, or text could end its own quotes or imitate an escape.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    }
  }
  if (text.size() > kOutsideBytesShown) out += "...";
  return out + "\"";
}
