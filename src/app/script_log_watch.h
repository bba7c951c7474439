#pragma once
// The log lines a script's expectations look through. Each expectation claims the first line
// with its text among the lines logged after the one the previous expectation claimed, so
// "expect A" then "expect B" passes only when B came after A, and two expectations of the same
// text need two lines.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace script {

class ScriptLogWatch {
 public:
  // Starts with the lines already logged: what the game logged before the first frame counts.
  ScriptLogWatch() = default;

  // True when an unclaimed line has exactly this text; it and every line before it are used up.
  bool Claim(std::string_view text, bool prefix = false);

 private:
  // As many as the log itself keeps: a long wait that claims nothing must not grow without bound.
  static constexpr std::size_t kKeptLines = 100000;

  // Picks up the lines logged since the last call.
  void Collect();

  std::size_t cursor_ = 0;
  std::deque<std::string> unclaimed_;
};

}  // namespace script
