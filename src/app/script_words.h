#pragma once
// The words of one script line, read left to right; the rest of the line can be taken as one
// text (a log line, a preference string, a file name). Words are separated by spaces and tabs.
#include <optional>
#include <string_view>

namespace script {

class ScriptWords {
 public:
  explicit ScriptWords(std::string_view line) : rest_(line) {}

  // The text without blanks (and a carriage return) at either end.
  static std::string_view Trim(std::string_view text);

  std::optional<std::string_view> Next();
  // Everything after the words read so far, trimmed.
  std::string_view Rest();
  bool AtEnd() { return Rest().empty(); }

 private:
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
  void SkipBlanks();

  std::string_view rest_;
};

}  // namespace script
