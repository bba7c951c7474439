#pragma once
// Reads a play script: one command a line, blank lines and lines starting with '#' skipped.
// The whole text is parsed before anything runs, so a typo on the last line stops the run
// before its first frame. docs/scripting.md lists the commands.
#include <string_view>
#include <variant>
#include <vector>

#include "app/script_command.h"

namespace script {

class ScriptParser {
 public:
  // The commands in order, or the first bad line.
  static std::variant<std::vector<Command>, Failure> Parse(std::string_view text);
  // Whether any command talks to the ad network, which then has to be the scripted one.
  static bool UsesAds(const std::vector<Command>& commands);
};

}  // namespace script
