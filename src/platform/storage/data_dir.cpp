#include "platform/storage/data_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string_view Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

fs::path HomeDir() {
  if (std::string_view home = Env("HOME"); !home.empty()) return fs::path(home);
  // Services and some shells run without HOME; the account entry still knows it.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
    return fs::path(found->pw_dir);
  }
  return fs::path(".");
}

std::string Failed(const fs::path& dir, std::string_view reason) {
  return "cannot use data directory \"" + dir.string() + "\": " + std::string(reason);
}

}  // namespace

std::filesystem::path DataDir::Resolve(const std::optional<std::string>& flagValue) {
  // An empty value counts as not given, for the flag as for the variables.
  if (flagValue && !flagValue->empty()) return fs::path(*flagValue);
  if (std::string_view dir = Env("PILLSTORM_DATA_DIR"); !dir.empty()) return fs::path(dir);
  // Relative XDG paths are invalid by the XDG rules and must be ignored.
  if (fs::path xdg(Env("XDG_DATA_HOME")); xdg.is_absolute()) return xdg / "pillstorm";
  return HomeDir() / ".local" / "share" / "pillstorm";
}

std::filesystem::path DataDir::ResolveState() {
  if (fs::path xdg(Env("XDG_STATE_HOME")); xdg.is_absolute()) return xdg / "pillstorm";
  return HomeDir() / ".local" / "state" / "pillstorm";
}

std::optional<std::string> DataDir::Prepare(const std::filesystem::path& dir) {
  if (dir.empty()) return Failed(dir, "empty path");
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Failed(dir, ec.message());
  if (!fs::is_directory(dir, ec)) return Failed(dir, "not a directory");

  // Existing directories can still be read-only (permissions, a read-only mount); only a real
  // write proves otherwise.
  const fs::path probe = dir / (".write-probe-" + std::to_string(getpid()));
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return Failed(dir, std::strerror(errno));
  const char byte = 0;
  const bool wrote = write(fd, &byte, 1) == 1;
  const int writeErrno = errno;
  const bool closed = close(fd) == 0;
  const int closeErrno = errno;
  const bool removed = unlink(probe.c_str()) == 0;
  const int unlinkErrno = errno;
  if (!wrote) return Failed(dir, std::strerror(writeErrno));
  if (!closed) return Failed(dir, std::strerror(closeErrno));
  if (!removed) return Failed(dir, std::strerror(unlinkErrno));
  return std::nullopt;
}

}  // namespace platform
