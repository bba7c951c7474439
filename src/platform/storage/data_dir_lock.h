#pragma once
// One copy of the game at a time on a data directory: two copies writing the same counters
// would each overwrite the other's updates.
// Offers: exclusive locks held while the object lives and let go by the system when the process
// ends, however it ends: "pillstorm.lock" in the directory when it can be opened there, and
// always one in a lock folder of this user's (the runtime folder, else the temporary one) named
// after the directory's real path, so a directory that cannot be used (full, read-only, not a
// directory) is held all the same, whatever link or relative name it is reached by. Each store
// file named is also held by its real path: two directories whose stores are one file through
// links are one copy's.
// Relies on: flock(2), which phones' file systems keep as well.
// Limits: when no lock can be made anywhere, no lock is held and the problem says why.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class DataDirLock {
 public:
  enum class State { Owned, TakenByAnother, NotPossible };

  explicit DataDirLock(const std::filesystem::path& dir, const std::vector<std::filesystem::path>& stores = {});
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not owned, as a line naming the directory; empty when it is.
  const std::string& problem() const { return problem_; }

 private:
  enum class Outcome { Held, Taken, Failed };
  // Opens and locks `file`; a file that is there but cannot be written is locked for reading.
  Outcome Hold(const std::filesystem::path& file, int& error);
  // The lock of this user's lock folder for a real path.
  Outcome HoldKeyed(const std::filesystem::path& realPath, int& error);
  void Refuse(std::string problem);

  std::vector<int> fds_;
  State state_ = State::NotPossible;
  std::string problem_;
};

}  // namespace platform
