#pragma once
// The game's one log sink.
// Offers: lines at info, warning or error level, echoed to a stream (stdout by default, every
// level unless told otherwise), copied whole to a second stream when one is set (the log file of
// a windowed run), and kept in memory so tests can read them back. Safe to call from any thread: the cloud check's
// continuation writes from a worker thread.
// One event is one line, whatever text from outside it carries: control characters, C1 controls
// and bytes that are not UTF-8 are written as escapes (\n, \x1b), and a line is cut at
// kMaxLineBytes with a note of how much was left out. Lines without such text pass unchanged.
// Limits: the in-memory copy is capped, oldest lines dropped first, so a soak run stays flat.
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  // Far above any line of ours; a feed body or a server's text can be megabytes.
  static constexpr std::size_t kMaxLineBytes = 2000;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // The text as a line is written: escaped and capped.
  static std::string OneLine(std::string_view text);

  // Where lines of `least` level and above are echoed; nullptr silences the echo (tests keep the
  // memory copy).
  static void SetEcho(std::FILE* stream, LogLevel least = LogLevel::Info);
  // Where every line is copied as well; nullptr stops the copy.
  static void SetCopy(std::FILE* stream);
  static std::vector<LogLine> Lines();
  static std::vector<std::string> Texts();
  // The kept lines written after the first `cursor` lines of the run, and the cursor moved past
  // them; a reader that keeps the cursor sees each line once, even as old lines are dropped.
  static std::vector<LogLine> LinesSince(std::size_t& cursor);
  static bool Contains(std::string_view text);
  static std::size_t Count(std::string_view text);
  static void Clear();

 private:
  static void Write(LogLevel level, std::string_view text);
};

}  // namespace platform
