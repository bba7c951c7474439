#pragma once
// Stored preferences: the persistent key-value store of the game.
// Offers: integer (32-bit), float (32-bit) and string values by exact, case-sensitive key; an
// absent key reads 0, 0.0f or "". A value written under another type reads as that default.
// Every write is committed before the call returns (write-through), so a process killed at any
// moment keeps every value whose write had returned. Reads come from memory.
// A write that fails (a full disk, a read-only or missing directory, a store another process
// holds) is kept in memory and written again with the next write or when due, until it lands;
// the failure is logged once, and SavingProblem says why while it lasts.
// Relies on: SQLite 3, the log sink.
// Limits: main thread only.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

using PrefValue = std::variant<int32_t, float, std::string>;

class PrefsStore {
 public:
  // Opens or creates the store file. A file that fails the integrity check is reported in one
  // log line, moved aside (kept, never deleted) and replaced by a fresh store holding every row
  // that could still be read. Rows of another type than their kind are logged; those that
  // convert exactly are kept. A file that cannot be opened now is opened when it can.
  explicit PrefsStore(const std::filesystem::path& file);
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  int32_t GetInt(std::string_view key) const;
  float GetFloat(std::string_view key) const;
  std::string GetString(std::string_view key) const;
  void SetInt(std::string_view key, int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // One more on each key's count (kept at the largest int rather than wrap), stored in one write:
  // a commit per key would grow the write-ahead log, and restart it, that many times faster.
  void CountUp(std::initializer_list<std::string_view> keys);
  bool HasKey(std::string_view key) const;
  // Tries the unsaved values now; true when none is left.
  bool SaveUnsaved();
  // The same, at most every two seconds; the engine calls it every frame.
  void SaveUnsavedWhenDue();
  // Why values could not be saved, while some are waiting; nothing when all are on disk.
  const std::optional<std::string>& SavingProblem() const;
  // Every stored key with its value, in key order (state dumps of the scripted runner).
  std::map<std::string, PrefValue> Entries() const;

  const std::filesystem::path& File() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The store the game talks to; the application points it at the store of its data directory.
class Prefs {
 public:
  static void Use(PrefsStore* store);
  static PrefsStore* Current();

  static int32_t GetInt(std::string_view key);
  static float GetFloat(std::string_view key);
  static std::string GetString(std::string_view key);
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  // One more on a stored count, which stays at the largest int rather than wrap; the new count.
  static int32_t CountUp(std::string_view key);
  // One more on each of several counts, stored together (PrefsStore::CountUp).
  static void CountUpEach(std::initializer_list<std::string_view> keys);
  static void SaveUnsavedWhenDue();
  static std::optional<std::string> SavingProblem();
};

}  // namespace platform
