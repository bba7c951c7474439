#pragma once
// The log of a windowed run, kept in a file.
// Offers: pillstorm.log in the given folder, opened for this run after the older logs moved one
// place down (pillstorm.log.1, pillstorm.log.2), so the last three runs are kept; while it is
// open every log line is copied into it.
// Limits: two copies of the game started at once share the folder, and the second moves the
// first one's log aside.
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

class LogFile {
 public:
  static constexpr int kRunsKept = 3;

  explicit LogFile(const std::filesystem::path& folder);
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  bool open() const { return file_ != nullptr; }
  // Why it could not be opened; empty when it is open.
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  void MoveOlderRunsDown();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::string problem_;
};

}  // namespace platform
