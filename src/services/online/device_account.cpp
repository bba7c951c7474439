/*
 * Keeps one server's account keys in a single JSON file. Load tells three cases apart: no file or
 * another server's account quietly gives nothing, while a damaged file is also moved out of the
 * way. Save writes a temporary file in full and then renames it over the real one, so a failed
 * write leaves the earlier account in place.
 */
#include "services/online/device_account.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/objects/log.h"
#include "platform/storage/store_file.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

bool IsAccount(const Json& json) {
  return json.is_object() && json.contains("server") && json["server"].is_string() && json.contains("account_id") &&
         json["account_id"].is_string() && json.contains("secret") && json["secret"].is_string();
}

// One write may take only part of the text, so it goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& text) {
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t step = write(fd, text.data() + written, text.size() - written);
    if (step <= 0) return false;
    written += static_cast<std::size_t>(step);
  }
  return true;
}

}  // namespace

std::optional<DeviceAccountKeys> DeviceAccount::Load(const std::string& server) const {
  std::error_code error;
  if (!fs::exists(file_, error)) return std::nullopt;
  std::ifstream in(file_);
  std::stringstream text;
  text << in.rdbuf();
  const Json json = Json::parse(text.str(), nullptr, false);
  // A failed open shows in `in`; an empty file opens well but does not parse, so it is reported as
  // not an account.
  if (!in || !IsAccount(json)) {
    MoveAside(in ? "is not an account" : "cannot be read");
    return std::nullopt;
  }
  // Another server's file stays where it is until a Save replaces it.
  if (json["server"] != server) return std::nullopt;
  return DeviceAccountKeys{json["account_id"], json["secret"]};
}

bool DeviceAccount::Save(const std::string& server, const DeviceAccountKeys& keys) const {
  const Json json = {{"server", server}, {"account_id", keys.accountId}, {"secret", keys.secret}};
  const fs::path temporary = platform::StoreFile::WithSuffix(file_, ".new");
  // Made unreadable to others from its first byte; the rename then swaps it in whole.
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The mode given to open counts only when the file is created, so fchmod also covers a leftover
  // temporary file. The data is synced before the rename, so the final name does not come to point
  // at unwritten contents after a crash.
  const bool written = fd >= 0 && fchmod(fd, 0600) == 0 && WriteAll(fd, json.dump()) && fsync(fd) == 0;
  if (fd >= 0) close(fd);
  std::error_code error;
  if (written) fs::rename(temporary, file_, error);
  if (!written || error) {
    // Reuses `error`, which is no longer needed: the failure is already decided.
    fs::remove(temporary, error);
    platform::Log::Error("game services: cannot write the device account to \"" + file_.string() + "\"");
    return false;
  }
  return true;
}

// `why` completes the log sentence, so it must read on from the file's name.
void DeviceAccount::MoveAside(const std::string& why) const {
  auto moved = platform::StoreFile::MoveAside(file_);
  if (const auto* aside = std::get_if<fs::path>(&moved)) {
    platform::Log::Error("game services: the device account \"" + file_.string() + "\" " + why + "; moved it to \"" +
                         aside->string() + "\" and will make a new one");
  } else {
    platform::Log::Error("game services: the device account \"" + file_.string() + "\" " + why +
                         "; it could not be moved aside: " + std::get<std::string>(moved));
  }
}
