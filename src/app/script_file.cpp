/*
 * Loads a play script from a file or stdin into commands that are ready to run. Load reads the
 * text within size limits, has ScriptParser turn it into commands, then fills in the bodies of the
 * canned web answers. The first failure at any step ends the load and comes back as one described
 * line, so a caller gets either the complete command list or a message.
 */
#include "app/script_file.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/script_parser.h"

namespace script {
namespace {

// Whole mebibytes, rounded down: 1572864 bytes reads as "1 MiB".
std::string MiB(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// Reads in chunks and stops at the first limit passed, so an endless input (/dev/zero, a pipe
// that never closes) costs no more than the limits. `longestLine` 0: lines are not limited.
std::optional<Failure> ReadWithin(std::istream& in, std::size_t mostBytes, std::size_t longestLine, std::string& text) {
  std::vector<char> chunk(std::size_t{1} << 16);
  std::size_t lineLength = 0;
  int line = 1;
  // The last chunk is usually short: read() then reports failure although bytes arrived, and
  // gcount() keeps them from being lost.
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    for (std::size_t i = 0; longestLine > 0 && i < got; ++i) {
      if (chunk[i] == '\n') {
        lineLength = 0;
        ++line;
      } else if (++lineLength > longestLine) {
        return Failure{line, "the line is longer than " + std::to_string(longestLine) + " bytes"};
      }
    }
    if (text.size() + got > mostBytes) return Failure{0, "is larger than " + MiB(mostBytes)};
    text.append(chunk.data(), got);
  }
  return std::nullopt;
}

// The canned web answers' bodies, read now so that a missing file stops the run before its
// first frame; a relative name is taken from the script's own folder.
std::optional<Failure> ReadAnswerBodies(std::vector<Command>& commands, const std::filesystem::path& folder) {
  for (Command& command : commands) {
    auto* answer = std::get_if<AnswerWeb>(&command.action);
    if (answer == nullptr) continue;
    const std::filesystem::path file = folder / answer->file;
    std::error_code ignored;
    std::ifstream body(file, std::ios::binary);
    // Opening a directory as a stream can succeed on some systems, so it is ruled out separately.
    if (!body || std::filesystem::is_directory(file, ignored))
      return Failure{command.line, "cannot read the answer's body " + file.string()};
    if (auto tooLarge = ReadWithin(body, ScriptFile::kMostBytes, 0, answer->body))
      return Failure{command.line, "the answer's body " + file.string() + " " + tooLarge->message};
  }
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<Command>, std::string> ScriptFile::Load(const std::string& path) {
  std::string text;
  std::optional<Failure> unread;
  if (path == "-") {
    unread = ReadWithin(std::cin, kMostBytes, kLongestLine, text);
  } else {
    std::error_code ignored;
    std::ifstream file(path, std::ios::binary);
    if (!file || std::filesystem::is_directory(path, ignored)) return Describe(path, Failure{0, "cannot read the script"});
    unread = ReadWithin(file, kMostBytes, kLongestLine, text);
  }
  // Only the size message needs a subject; the one about a long line is already a full sentence.
  if (unread && unread->line == 0) unread->message = "the script " + unread->message;
  if (unread) return Describe(path, *unread);
  auto parsed = ScriptParser::Parse(text);
  if (auto* failure = std::get_if<Failure>(&parsed)) return Describe(path, *failure);
  auto commands = std::get<std::vector<Command>>(std::move(parsed));
  // A script from stdin has no folder, so its relative names are taken from the working directory.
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
