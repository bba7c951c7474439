/*
 * Prints one line to standard error through the log's escaping and length cap, without storing it
 * in the log.
 */
#include "platform/objects/error_line.h"

#include <cstdio>
#include <string>

#include "platform/objects/log.h"

namespace platform {

void ErrorLine::Print(std::string_view text) {
  const std::string line = Log::OneLine(text) + "\n";
  std::fputs(line.c_str(), stderr);
}

}  // namespace platform
