#pragma once
// A play script on disk or on standard input, read and parsed in one go before the game starts.
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "app/script_command.h"

namespace script {

class ScriptFile {
 public:
  // Far above any script a person writes; a file past them is not a script.
  static constexpr std::size_t kMostBytes = std::size_t{16} << 20;
  static constexpr std::size_t kLongestLine = 65536;

  // `path` "-" reads standard input. The commands, or the one line that says why not.
  static std::variant<std::vector<Command>, std::string> Load(const std::string& path);
  // "FILE:LINE: why", or "FILE: why" for the script as a whole.
  static std::string Describe(const std::string& path, const Failure& failure);

 private:
  static std::string DisplayName(const std::string& path);
};

}  // namespace script
