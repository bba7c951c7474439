/*
 * Reads a play script from a file or standard input, has it parsed, then fills in the bodies of
 * its canned web answers. A failure in any of these steps becomes text that names the script, so
 * Load returns either a complete command list or a message.
 */
#include "app/script_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/script_parser.h"

namespace script {
namespace {

// The canned web answers' bodies, read now so that a missing file stops the run before its
// first frame; a relative name is taken from the script's own folder.
std::optional<Failure> ReadAnswerBodies(std::vector<Command>& commands, const std::filesystem::path& folder) {
  for (Command& command : commands) {
    auto* answer = std::get_if<AnswerWeb>(&command.action);
    if (answer == nullptr) continue;
    // An absolute name replaces the folder in this join.
    const std::filesystem::path file = folder / answer->file;
    std::error_code ignored;
    std::ifstream body(file, std::ios::binary);
    // Opening a directory as a stream can succeed on some systems, so it is ruled out separately;
    // the error code keeps that check from throwing.
    if (!body || std::filesystem::is_directory(file, ignored))
      return Failure{command.line, "cannot read the answer's body " + file.string()};
    std::ostringstream text;
    text << body.rdbuf();
    answer->body = text.str();
  }
  return std::nullopt;
}

}  // namespace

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
  auto commands = std::get<std::vector<Command>>(std::move(parsed));
  // Standard input has no folder, so relative body files are then found from the working
  // directory.
  const std::filesystem::path folder = path == "-" ? std::filesystem::path() : std::filesystem::path(path).parent_path();
  if (auto failure = ReadAnswerBodies(commands, folder)) return Describe(path, *failure);
  return commands;
}

std::string ScriptFile::Describe(const std::string& path, const Failure& failure) {
  std::string where = DisplayName(path);
  if (failure.line > 0) where += ":" + std::to_string(failure.line);
  return where + ": " + failure.message;
}

std::string ScriptFile::DisplayName(const std::string& path) { return path == "-" ? "<stdin>" : path; }

}  // namespace script
