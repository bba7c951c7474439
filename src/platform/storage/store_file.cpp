/*
 * Renames a store file and its journals to a free name beside it. The name is built from the
 * current UTC second, with a counter added until it is free for all three files. The main file
 * moves first; if that fails, the journals stay where they are and the system's message comes back
 * in place of the new path.
 */
#include "platform/storage/store_file.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A name beside the file that is free for the file and both companions.
fs::path AsideName(const fs::path& file) {
  const std::string stamp = ".corrupt-" + UtcStamp();
  for (int n = 1;; ++n) {
    // The first try carries no number and the second ends in "-2", so two moves within one second
    // get different names.
    fs::path candidate = StoreFile::WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!StoreFile::Exists(candidate) && !StoreFile::Exists(StoreFile::WithSuffix(candidate, "-wal")) &&
        !StoreFile::Exists(StoreFile::WithSuffix(candidate, "-shm")))
      return candidate;
  }
}

}  // namespace

fs::path StoreFile::WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  // Appends to the file name itself, where /= would start a new path component: "a.db" becomes
  // "a.db-wal".
  result += std::string(suffix);
  return result;
}

bool StoreFile::Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

std::variant<fs::path, std::string> StoreFile::MoveAside(const fs::path& file) {
  const fs::path aside = AsideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) return ec.message();
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = WithSuffix(file, companion);
    // A journal left at the old name would be replayed into the fresh store.
    if (Exists(from)) fs::rename(from, WithSuffix(aside, companion), ec);
  }
  return aside;
}

}  // namespace platform
