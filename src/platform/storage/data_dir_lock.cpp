#include "platform/storage/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

// What the path is once links and dots are followed, as far as it exists.
fs::path RealPath(const fs::path& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path : real;
}

// A folder only this user can write, so nobody else can take or fake a lock in it.
std::optional<fs::path> LockFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const fs::path base = runtime != nullptr && fs::path(runtime).is_absolute() ? fs::path(runtime) : fs::path("/tmp");
  const fs::path folder = base / ("pillstorm-locks-" + std::to_string(::getuid()));
  ::mkdir(folder.c_str(), 0700);
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return std::nullopt;
  return folder;
}

// FNV-1a: a short, fixed-length file name for a path of any length.
std::string KeyName(const fs::path& realPath) {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : realPath.string()) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.lock", static_cast<unsigned long long>(hash));
  return name;
}

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

DataDirLock::DataDirLock(const fs::path& dir, const std::vector<fs::path>& stores) {
  // The file stays when the run ends: removing it would let a third copy lock a fresh file while
  // the second still holds the old one.
  int inDirError = 0;
  const Outcome inDir = Hold(dir / "pillstorm.lock", inDirError);
  int keyedError = 0;
  const Outcome keyed = HoldKeyed(RealPath(dir), keyedError);
  const std::string taken = "another copy of the game is using data directory " + Quoted(dir) + "; close it first";
  if (inDir == Outcome::Taken || keyed == Outcome::Taken) {
    Refuse(taken);
    return;
  }
  for (const fs::path& store : stores) {
    const fs::path real = RealPath(store);
    int ignored = 0;
    if (HoldKeyed(real, ignored) == Outcome::Taken) {
      Refuse("another copy of the game is using " + Quoted(real) + ", which data directory " + Quoted(dir) +
             " shares; close it first");
      return;
    }
  }
  if (inDir == Outcome::Held || keyed == Outcome::Held) {
    state_ = State::Owned;
    return;
  }
  problem_ = "cannot lock data directory " + Quoted(dir) + ": " + std::strerror(keyedError != 0 ? keyedError : inDirError);
}

DataDirLock::~DataDirLock() {
  for (int fd : fds_) ::close(fd);
}

DataDirLock::Outcome DataDirLock::Hold(const fs::path& file, int& error) {
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  // A read-only disk still has the lock file a copy made before: a lock for reading is as good.
  if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    error = errno;
    return Outcome::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? Outcome::Taken : Outcome::Failed;
  }
  fds_.push_back(fd);
  return Outcome::Held;
}

DataDirLock::Outcome DataDirLock::HoldKeyed(const fs::path& realPath, int& error) {
  const auto folder = LockFolder();
  if (!folder) {
    error = EACCES;
    return Outcome::Failed;
  }
  return Hold(*folder / KeyName(realPath), error);
}

void DataDirLock::Refuse(std::string problem) {
  for (int fd : fds_) ::close(fd);
  fds_.clear();
  state_ = State::TakenByAnother;
  problem_ = std::move(problem);
}

}  // namespace platform
