#pragma once
// One copy of the game at a time on a data directory: two copies writing the same counters
// would each overwrite the other's updates.
// Offers: an exclusive lock on "pillstorm.lock" in the directory, held while the object lives
// and let go by the system when the process ends, however it ends.
// Relies on: flock(2), which phones' file systems keep as well.
// Limits: a directory where the lock file cannot be made (read-only, full, not a directory) gives
// no lock and says why; nothing can be saved there either, so no second copy can lose anything.
#include <filesystem>
#include <string>

namespace platform {

class DataDirLock {
 public:
  enum class State { Owned, TakenByAnother, NotPossible };

  explicit DataDirLock(const std::filesystem::path& dir);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  State state() const { return state_; }
  // Why the lock is not owned, as a line naming the directory; empty when it is.
  const std::string& problem() const { return problem_; }

 private:
  int fd_ = -1;
  State state_ = State::NotPossible;
  std::string problem_;
};

}  // namespace platform
