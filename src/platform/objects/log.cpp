/*
 * Turns text into single, capped lines and hands them to one shared sink. Each write escapes the
 * text first, then under the sink's mutex stores it, echoes it if its level is high enough and
 * copies it if a second stream is set. Readers take the same mutex and get copies, so later writes
 * cannot disturb what they hold.
 */
#include "platform/objects/log.h"

#include <algorithm>
#include <cstdint>
#include <deque>

namespace platform {
namespace {

// Enough for any test or scripted expectation; a soak run must not grow without bound.
constexpr std::size_t kKeptLines = 100000;

struct Sink {
  std::mutex mutex;
  std::deque<LogLine> lines;
  // Clear leaves this count alone, so cursors held by LinesSince stay valid across it.
  std::size_t written = 0;  // every line of the run, kept or dropped
  std::FILE* echo = stdout;
  LogLevel echoLeast = LogLevel::Info;
  std::FILE* copy = nullptr;
};

// Built on first use, so a line logged during static initialization already finds its sink.
Sink& TheSink() {
  static Sink sink;
  return sink;
}

// The length of the UTF-8 sequence starting at `at` that names a printable character, or 0.
std::size_t PrintableSequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  // Leads 0x80 to 0xC1 and above 0xF4 cannot start a valid sequence and get 0, as does 0x7F.
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  // The mask keeps the lead's payload bits: for 0xC3 0xA9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29
  // gives 0xE9.
  uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: 0xE0 0x80 0x80 decodes to 0, below 0x800.
  // Surrogates are refused as well.
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  const bool c1Control = code >= 0x80 && code <= 0x9F;  // 0x9B alone starts a terminal sequence
  return valid && !c1Control ? length : 0;
}

void AppendEscape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

// Flushed at once: a crash must not eat the lines that led up to it.
void WriteLine(std::FILE* stream, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

std::string Log::OneLine(std::string_view text) {
  std::string line;
  std::size_t at = 0;
  // The cap is tested before each step, so an escape or character is never split: a four-byte one
  // begun at 1999 bytes ends at 2003.
  while (at < text.size() && line.size() < kMaxLineBytes) {
    const std::size_t length = PrintableSequence(text, at);
    if (length == 0) {
      AppendEscape(line, static_cast<unsigned char>(text[at++]));
    } else {
      line.append(text, at, length);
      at += length;
    }
  }
  // Counts source bytes not yet read, not the length their escapes would have.
  if (at < text.size()) line += " [" + std::to_string(text.size() - at) + " more bytes left out]";
  return line;
}

void Log::Write(LogLevel level, std::string_view text) {
  // Escaping happens before the lock is taken, so a long text does not hold up other threads.
  std::string line = OneLine(text);
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.lines.size() >= kKeptLines) sink.lines.pop_front();
  sink.lines.push_back({level, line});
  ++sink.written;
  if (sink.echo != nullptr && level >= sink.echoLeast) WriteLine(sink.echo, line);
  if (sink.copy != nullptr) WriteLine(sink.copy, line);
}

void Log::SetEcho(std::FILE* stream, LogLevel least) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.echo = stream;
  sink.echoLeast = least;
}

void Log::SetCopy(std::FILE* stream) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.copy = stream;
}

std::vector<LogLine> Log::Lines() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  return {sink.lines.begin(), sink.lines.end()};
}

std::vector<std::string> Log::Texts() {
  std::vector<std::string> texts;
  for (auto& line : Lines()) texts.push_back(std::move(line.text));
  return texts;
}

std::vector<LogLine> Log::LinesSince(std::size_t& cursor) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  // The run's number of the oldest kept line. With 100005 written and 100000 kept it is 5: a
  // cursor of 8 starts at index 3, while a cursor of 3 starts at 0 because its next lines were
  // dropped.
  const std::size_t firstKept = sink.written - sink.lines.size();
  const std::size_t from = cursor > firstKept ? cursor - firstKept : 0;
  cursor = sink.written;
  if (from >= sink.lines.size()) return {};
  return {sink.lines.begin() + static_cast<std::ptrdiff_t>(from), sink.lines.end()};
}

bool Log::Contains(std::string_view text) { return Count(text) > 0; }

std::size_t Log::Count(std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  // Matches whole lines as stored, so text with control characters must be given in its escaped
  // form.
  return static_cast<std::size_t>(
      std::count_if(sink.lines.begin(), sink.lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.lines.clear();
}

}  // namespace platform
