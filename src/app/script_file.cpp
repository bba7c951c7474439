#include "app/script_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/script_parser.h"

namespace script {

std::variant<std::vector<Command>, std::string> ScriptFile::Load(const std::string& path) {
  std::ostringstream text;
  if (path == "-") {
    text << std::cin.rdbuf();
  } else {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) return Describe(path, Failure{0, "cannot read the script"});
    text << file.rdbuf();
  }
  auto parsed = ScriptParser::Parse(text.str());
  if (auto* failure = std::get_if<Failure>(&parsed)) return Describe(path, *failure);
  return std::get<std::vector<Command>>(std::move(parsed));
}

std::string ScriptFile::Describe(const std::string& path, const Failure& failure) {
  std::string where = DisplayName(path);
  if (failure.line > 0) where += ":" + std::to_string(failure.line);
  return where + ": " + failure.message;
}

std::string ScriptFile::DisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

}  // namespace script
