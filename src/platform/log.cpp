/*
 * Keeps the most recent log lines in one process-wide buffer and echoes new ones to a C stream,
 * stdout unless changed. Writers and readers share a single static Sink and hold its mutex while
 * they touch it, so threads may log while another reads. Readers get copies, and LinesSince lets a
 * caller poll by a running line count instead of a buffer position.
 */
#include "platform/log.h"

#include <algorithm>
#include <deque>

namespace platform {
namespace {

// Enough for any test or scripted expectation; a soak run must not grow without bound.
constexpr std::size_t kKeptLines = 100000;

struct Sink {
  std::mutex mutex;
  std::deque<LogLine> lines;
  std::size_t written = 0;  // every line of the run, kept or dropped
  std::FILE* echo = stdout;
};

Sink& TheSink() {
  static Sink sink;
  return sink;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  if (sink.lines.size() >= kKeptLines) sink.lines.pop_front();
  sink.lines.push_back({level, std::string(text)});
  ++sink.written;
  if (sink.echo != nullptr) {
    std::fwrite(text.data(), 1, text.size(), sink.echo);
    std::fputc('\n', sink.echo);
    std::fflush(sink.echo);
  }
}

void Log::SetEcho(std::FILE* stream) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  sink.echo = stream;
}

std::vector<LogLine> Log::Lines() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  return {sink.lines.begin(), sink.lines.end()};
}

std::vector<std::string> Log::Texts() {
  std::vector<std::string> texts;
  // Lines() returns a copy and has released the lock, so moving the texts out leaves the sink
  // intact.
  for (auto& line : Lines()) texts.push_back(std::move(line.text));
  return texts;
}

std::vector<LogLine> Log::LinesSince(std::size_t& cursor) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  // Line numbers count from the start of the run. With 100005 written and 100000 kept, the first
  // kept line is number 5: cursor 7 starts at index 2, cursor 3 at index 0.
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
  return static_cast<std::size_t>(
      std::count_if(sink.lines.begin(), sink.lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

void Log::Clear() {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  // written keeps its value, so cursors held by callers stay valid and see only lines written
  // later.
  sink.lines.clear();
}

}  // namespace platform
