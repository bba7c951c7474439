/*
 * Shifts older logs, opens a fresh one and lends its stream to Log until destruction; if the
 * folder or file cannot be made, the stream stays null and problem_ says why.
 */
#include "platform/storage/log_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/objects/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

fs::path OlderRun(const fs::path& path, int age) { return fs::path(path.string() + "." + std::to_string(age)); }

}  // namespace

LogFile::LogFile(const fs::path& folder) : path_(folder / "pillstorm.log") {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    problem_ = "cannot make \"" + folder.string() + "\": " + error.message();
    return;
  }
  MoveOlderRunsDown();
  // "w" empties a log that could not be moved; "e" closes the descriptor on exec.
  file_ = std::fopen(path_.c_str(), "we");
  if (file_ == nullptr) {
    problem_ = "cannot write \"" + path_.string() + "\": " + std::strerror(errno);
    return;
  }
  Log::SetCopy(file_);
}

LogFile::~LogFile() {
  if (file_ == nullptr) return;
  // Detached before closing, so Log is not left with a closed stream.
  Log::SetCopy(nullptr);
  std::fclose(file_);
}

// The oldest kept run goes; a rename over it replaces it in one step.
void LogFile::MoveOlderRunsDown() {
  std::error_code ignored;
  // Oldest first: .1 moves to .2, then the current log to .1; the reverse would overwrite .1
  // before it moved.
  for (int age = kRunsKept - 1; age >= 1; --age) {
    const fs::path younger = age == 1 ? path_ : OlderRun(path_, age - 1);
    if (fs::exists(younger, ignored)) fs::rename(younger, OlderRun(path_, age), ignored);
  }
}

}  // namespace platform
