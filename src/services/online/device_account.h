#pragma once
// This device's account on an online game-services server: its id and its secret, kept in a
// file of the data directory that only the user can read (0600), written whole or not at all.
// Offers: Load, the account made earlier for this server; Save, after the server made one.
// A file that cannot be read or is not an account is moved aside (as a damaged store is) with
// one log line, and reads as no account, so the next sign-in makes a new one.
// The secret never reaches the log.
// Limits: main thread only.
#include <filesystem>
#include <optional>
#include <string>

struct DeviceAccountKeys {
  std::string accountId;
  std::string secret;
};

class DeviceAccount {
 public:
  explicit DeviceAccount(std::filesystem::path file) : file_(std::move(file)) {}

  // The account made on `server`; none when there is none yet or it belongs to another server.
  std::optional<DeviceAccountKeys> Load(const std::string& server) const;
  // False (and one log line) when the file cannot be written.
  bool Save(const std::string& server, const DeviceAccountKeys& keys) const;

  const std::filesystem::path& file() const { return file_; }

 private:
  void MoveAside(const std::string& why) const;

  std::filesystem::path file_;
};
