#include "platform/storage/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
  // The file stays when the run ends: removing it would let a third copy lock a fresh file while
  // the second still holds the old one.
  const std::filesystem::path file = dir / "pillstorm.lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    problem_ = "cannot lock data directory \"" + dir.string() + "\": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Owned;
    return;
  }
  const int error = errno;
  state_ = error == EWOULDBLOCK ? State::TakenByAnother : State::NotPossible;
  problem_ = error == EWOULDBLOCK
                 ? "another copy of the game is using data directory \"" + dir.string() + "\"; close it first"
                 : "cannot lock data directory \"" + dir.string() + "\": " + std::strerror(error);
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
