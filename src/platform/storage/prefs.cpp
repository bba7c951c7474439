#include "platform/storage/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/objects/log.h"
#include "platform/storage/saving_problems.h"
#include "platform/storage/store_file.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/storage_sync.h"
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// Stored in the kind column; the numbers are on disk, never renumber them.
enum class Kind : int { Int = 1, Float = 2, String = 3 };

using Value = PrefValue;

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
// The value column has no declared type so SQLite keeps each value exactly as bound (a REAL
// column would store 3.0 as an integer, a TEXT column would turn numbers into text).
constexpr const char* kWrite = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)";
constexpr const char* kReadAll = "SELECT key, kind, value FROM prefs";

// Why an open attempt failed: a bad file is moved aside and replaced; anything else (no space,
// no permission, a path that cannot exist) is left alone and the run goes on in memory.
enum class Failure { None, BadFile, Environment };

struct OpenError {
  Failure failure = Failure::None;
  std::string reason;
};

Failure Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // our own fixed statements only fail this way on a foreign schema
      return Failure::BadFile;
    default:
      return Failure::Environment;
  }
}

// A store another program holds is worth waiting for at the end of a run; other trouble is not.
constexpr const char* kHeldByAnother = "another program is using the saved data";

// Said to the player on the main menu, so in words a player knows where there are some.
std::string Reason(sqlite3* db, int code) {
  switch (code & 0xff) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_READONLY: return "the data folder is read-only";
    case SQLITE_CANTOPEN: return "the data folder cannot be used";
    case SQLITE_IOERR: return "the disk cannot be written";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kHeldByAnother;
    default: return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  }
}

OpenError ErrorOf(sqlite3* db, int code) { return {Classify(code), Reason(db, code)}; }

OpenError Exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  const int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  if (code == SQLITE_OK) return {};
  std::string reason = message != nullptr ? message : sqlite3_errstr(code);
  sqlite3_free(message);
  return {Classify(code), std::move(reason)};
}

OpenError CheckIntegrity(sqlite3* db) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
  if (code != SQLITE_OK) return ErrorOf(db, code);
  std::string first;
  bool onlyOk = true;
  int rows = 0;
  while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string line = text != nullptr ? text : "";
    if (rows++ == 0) first = line;
    if (line != "ok") onlyOk = false;
  }
  OpenError error;
  if (code != SQLITE_DONE) {
    error = ErrorOf(db, code);
  } else if (!onlyOk || rows == 0) {
    error = {Failure::BadFile, "integrity check failed: " + first};
  }
  sqlite3_finalize(stmt);
  return error;
}

const char* TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "a text";
    case SQLITE_BLOB: return "bytes";
    default: return "nothing";
  }
}

// An integer kept in a real column by a hand edit or another tool: kept when nothing is lost.
std::optional<int32_t> ExactInt(sqlite3_stmt* stmt, int type) {
  if (type == SQLITE_INTEGER) {
    const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
  }
  if (type != SQLITE_FLOAT) return std::nullopt;
  const double v = sqlite3_column_double(stmt, 2);
  if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) || v != std::trunc(v))
    return std::nullopt;
  return static_cast<int32_t>(v);
}

std::optional<float> ExactFloat(sqlite3_stmt* stmt, int type) {
  // SQLite cannot hold NaN and stores NULL in its place.
  if (type == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  if (type == SQLITE_FLOAT) return static_cast<float>(sqlite3_column_double(stmt, 2));
  if (type != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
  const auto f = static_cast<float>(v);
  if (static_cast<double>(f) != static_cast<double>(v)) return std::nullopt;
  return f;
}

enum class RowFit { Fits, Converted, Dropped };

// Reads the value of a row into out. A value of another type than its kind is kept only when it
// converts exactly (3.0 for an integer); otherwise the row is dropped.
RowFit DecodeRow(sqlite3_stmt* stmt, Value& out) {
  const int kind = sqlite3_column_int(stmt, 1);
  const int type = sqlite3_column_type(stmt, 2);
  switch (static_cast<Kind>(kind)) {
    case Kind::Int:
      if (auto v = ExactInt(stmt, type)) {
        out.emplace<int32_t>(*v);
        return type == SQLITE_INTEGER ? RowFit::Fits : RowFit::Converted;
      }
      return RowFit::Dropped;
    case Kind::Float:
      if (auto v = ExactFloat(stmt, type)) {
        out.emplace<float>(*v);
        return type == SQLITE_INTEGER ? RowFit::Converted : RowFit::Fits;
      }
      return RowFit::Dropped;
    case Kind::String: {
      if (type != SQLITE_TEXT) return RowFit::Dropped;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out.emplace<std::string>(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      return RowFit::Fits;
    }
  }
  return RowFit::Dropped;
}

// What a row that did not fit its kind looked like, for the log.
std::string Misfit(std::string_view key, sqlite3_stmt* stmt, RowFit fit) {
  const int kind = sqlite3_column_int(stmt, 1);
  const char* wanted = kind == static_cast<int>(Kind::Int)      ? "an integer"
                       : kind == static_cast<int>(Kind::Float)  ? "a real"
                       : kind == static_cast<int>(Kind::String) ? "a text"
                                                                : "an unknown kind";
  return "\"" + std::string(key) + "\" (" + TypeName(sqlite3_column_type(stmt, 2)) + " stored as " + wanted +
         (fit == RowFit::Converted ? ", kept: it converts exactly)" : ", dropped)");
}

// Folds the WAL back into the main file on a worker thread. A checkpoint fsyncs both files,
// 10 ms and more on phone flash; run inline from a write it would drop frames. The worker has
// its own connection: SQLite lets a checkpoint run beside the writer without blocking it.
class Checkpointer {
 public:
  // A quarter of a megabyte of WAL at the default page size: small beside a phone's free space.
  static constexpr int kFrames = 64;
  // Only the writer can restart the WAL, and only once a checkpoint has caught up with it; a
  // long burst of writes outruns the worker, so here the writer waits for the worker's
  // checkpoint to end (one checkpoint, never more) and then folds and truncates the WAL itself.
  // Nothing else checkpoints or reads this file, so that always succeeds: the WAL never holds
  // much more than this many frames, however busy the machine.
  static constexpr int kHardFrames = 4 * kFrames;
  // The WAL's size at kHardFrames frames of the default 4 KiB page (a 32-byte header, 24 bytes
  // before each page). A restarted WAL larger than this is cut back; below it, it is reused as it
  // is, since cutting the usual few frames over the trigger every restart is a file-system call
  // on the game's thread for nothing.
  static constexpr int kMostBytes = 32 + kHardFrames * (24 + 4096);

  // Starts nothing and returns null when the second connection cannot be opened.
  static std::unique_ptr<Checkpointer> Start(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close_v2(db);
      return nullptr;
    }
    return std::unique_ptr<Checkpointer>(new Checkpointer(db));
  }

  ~Checkpointer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close_v2(db_);
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // Installed as the writer's WAL hook: SQLite calls it after every commit.
  static int OnCommit(void* self, sqlite3* writer, const char*, int frames) {
    auto& checkpointer = *static_cast<Checkpointer*>(self);
    if (frames >= kHardFrames) {
      std::lock_guard turn(checkpointer.checkpointing_);
      sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    } else if (frames >= kFrames) {
      checkpointer.Request();
    }
    return SQLITE_OK;
  }

 private:
  explicit Checkpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

  void Request() {
    {
      std::lock_guard lock(mutex_);
      requested_ = true;
    }
    wake_.notify_one();
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return requested_ || stopping_; });
      if (stopping_) return;
      requested_ = false;
      lock.unlock();
      {
        // PASSIVE never waits for the writer; what it cannot copy now goes with the next one.
        std::lock_guard turn(checkpointing_);
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      }
      lock.lock();
    }
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // Held by whichever connection is checkpointing, so the writer's checkpoint never meets the
  // worker's and gives up busy.
  std::mutex checkpointing_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above is set up
};

#ifdef __EMSCRIPTEN__
// The browser's storage copies whole changed files after each commit: a rollback journal, gone by
// then, keeps that copy to the store's few pages, where a write-ahead log would go whole each time.
constexpr const char* kJournal = "PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL";
#else
constexpr const char* kJournal = "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL";
#endif

// The store behind the Prefs facade; global because the game reads and writes keys from anywhere,
// as the platform's store allows, and the store outlives scenes. Whoever opens it owns it.
PrefsStore* current = nullptr;

// A stored count stays at the largest int rather than wrap.
int32_t OneMore(int32_t count) { return count < std::numeric_limits<int32_t>::max() ? count + 1 : count; }

Kind KindOf(const Value& value) { return static_cast<Kind>(value.index() + 1); }

void BindValue(sqlite3_stmt* stmt, const Value& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(stmt, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    if (std::isnan(*f)) {
      sqlite3_bind_null(stmt, 3);
    } else {
      sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    }
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

// A store another process holds (a backup, a sync tool) is waited for this long at start.
constexpr int kOpenBusyMs = 2000;
// After that, a write waits only briefly: it is kept in memory and tried again anyway.
constexpr int kWriteBusyMs = 100;
// How often unsaved values are tried again when no write comes to try them.
constexpr auto kRetryEvery = std::chrono::seconds(2);
// At the end of a run, how long values wait for a store another program holds.
constexpr auto kClosingWait = std::chrono::seconds(3);
constexpr auto kClosingRetryEvery = std::chrono::milliseconds(100);

// NaN is the same value as NaN here: it is what was stored.
bool SameValue(const Value& a, const Value& b) {
  const auto* fa = std::get_if<float>(&a);
  const auto* fb = std::get_if<float>(&b);
  if (fa != nullptr && fb != nullptr && std::isnan(*fa) && std::isnan(*fb)) return true;
  return a == b;
}

std::string QuotedKeys(std::vector<std::string> keys) {
  std::sort(keys.begin(), keys.end());
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "\"" : ", \"") + key + "\"";
  return list;
}

}  // namespace

struct PrefsStore::State {
  fs::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* write = nullptr;
  std::unique_ptr<Checkpointer> checkpointer;
  ValueMap values;
  // Values whose last write has not reached the file yet; written again until they do.
  ValueMap unsaved;
  // Why they could not be written, while there are any.
  std::optional<std::string> problem;
  std::chrono::steady_clock::time_point lastAttempt;
  // Keys whose value in the file, opened again, was not this run's.
  std::vector<std::string> changedOnReopen;
  // Rows still readable in a store that failed its integrity check.
  ValueMap salvaged;
  std::vector<std::string> misfits;

  ~State() { Close(); }

  void Close() {
    // The worker first: the writer's WAL hook points at it. Whichever connection closes last
    // folds the WAL back into the main file and removes it.
    checkpointer.reset();
    sqlite3_finalize(write);
    write = nullptr;
    sqlite3_close_v2(db);
    db = nullptr;
  }

  OpenError TryOpen() {
    values.clear();
    salvaged.clear();
    misfits.clear();
    std::error_code ec;
    if (StoreFile::Exists(file) && !fs::is_regular_file(file, ec)) return {Failure::BadFile, "not a regular file"};
    // SQLite deletes the journal of an empty file on sight; no journal can belong to one anyway.
    if (StoreFile::Exists(file) && fs::file_size(file, ec) == 0 &&
        fs::file_size(StoreFile::WithSuffix(file, "-wal"), ec) > 0 && !ec) {
      return {Failure::BadFile, "empty file beside a non-empty journal"};
    }

    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(file.c_str(), &db, kFlags, nullptr);
    if (code != SQLITE_OK) {
      OpenError error = ErrorOf(db, code);
      Close();
      return error;
    }
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // Judge the file before writing anything to it, so a bad one is kept aside as it was found.
    // Until then closing must not checkpoint: that deletes the journal companions, good or bad.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The integrity check is the first read: garbage shows up there as NOTADB.
    OpenError error = CheckIntegrity(db);
    if (error.failure == Failure::BadFile) Load(salvaged);
    if (error.failure == Failure::None) error = Exec(db, kSchema);
    if (error.failure == Failure::None) error = Load(values);
    // A file the system lets us only read opens all the same; writing to it would fail for ever.
    if (error.failure == Failure::None && sqlite3_db_readonly(db, "main") == 1) error = ErrorOf(db, SQLITE_READONLY);
    // WAL with synchronous=NORMAL: a commit is written to the WAL before the call returns, so a
    // killed process loses nothing, and only checkpoints fsync. FULL would fsync every write,
    // milliseconds on phone flash, and writes happen mid-frame (one per kill). The price is that
    // a power cut may roll back the last few writes; the file stays consistent either way.
    if (error.failure == Failure::None) error = Exec(db, kJournal);
    if (error.failure == Failure::None) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (error.failure == Failure::None) {
      code = sqlite3_prepare_v3(db, kWrite, -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr);
      if (code != SQLITE_OK) error = ErrorOf(db, code);
    }
    if (error.failure != Failure::None) {
      Close();
      values.clear();
      misfits.clear();
      return error;
    }
    sqlite3_busy_timeout(db, kWriteBusyMs);
    // A restarted WAL is cut back to this size instead of keeping its high-water mark on disk.
    const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(Checkpointer::kMostBytes);
    sqlite3_exec(db, limit.c_str(), nullptr, nullptr, nullptr);
#ifndef __EMSCRIPTEN__  // no worker threads on the page, and no write-ahead log to fold back
    checkpointer = Checkpointer::Start(file);
#endif
    if (checkpointer) {
      sqlite3_wal_hook(db, &Checkpointer::OnCommit, checkpointer.get());
    } else {
      sqlite3_wal_autocheckpoint(db, Checkpointer::kFrames);  // inline: hitches, but the WAL stays bounded
    }
    return error;
  }

  // Every row up to the first that cannot be read; the rest of a damaged file is lost anyway.
  OpenError Load(ValueMap& into) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, kReadAll, -1, &stmt, nullptr);
    if (code != SQLITE_OK) return ErrorOf(db, code);
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string name(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
      Value value;
      const RowFit fit = DecodeRow(stmt, value);
      if (fit != RowFit::Fits) misfits.push_back(Misfit(name, stmt, fit));
      if (fit != RowFit::Dropped) into.insert_or_assign(std::move(name), std::move(value));
    }
    OpenError error = code == SQLITE_DONE ? OpenError{} : ErrorOf(db, code);
    sqlite3_finalize(stmt);
    return error;
  }

  std::string Salvage(ValueMap rows) {
    if (rows.empty()) return "";
    for (auto& [key, value] : rows) {
      values.insert_or_assign(key, value);
      unsaved.insert_or_assign(key, std::move(value));
    }
    return " with the " + std::to_string(rows.size()) + " values that could still be read";
  }

  void Open() {
    OpenError error = TryOpen();
    if (error.failure == Failure::BadFile) {
      ValueMap readable = std::move(salvaged);
      const std::string why = error.reason;
      auto moved = StoreFile::MoveAside(file);
      if (const auto* reason = std::get_if<std::string>(&moved)) {
        Log::Error("prefs: store \"" + file.string() + "\" is unusable (" + why + ") and could not be moved aside (" +
                   *reason + "); keeping settings in memory for this run");
        return;
      }
      error = TryOpen();
      const std::string kept = error.failure == Failure::None ? Salvage(std::move(readable)) : "";
      Log::Error("prefs: store \"" + file.string() + "\" is unusable (" + why + "); moved it to \"" +
                 std::get<fs::path>(moved).string() + "\" and started a fresh store" + kept);
      if (!unsaved.empty()) SaveUnsaved();
    }
    if (error.failure == Failure::Environment) ReadWhatCanBeRead();
    ReportMisfits();
    if (error.failure != Failure::None) NoteProblem(error.reason);
  }

  // A store that cannot be written (a read-only disk, one another program holds) still tells
  // the run what it holds, so the high score shown and kept is the real one.
  void ReadWhatCanBeRead() {
    // immutable: no journal or index files are made or read beside it, which a read-only
    // folder would refuse; what only a journal holds is missed until the store opens for real.
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
      if (std::isalnum(c) || std::string_view("/-._~").find(static_cast<char>(c)) != std::string_view::npos) {
        uri += static_cast<char>(c);
      } else {
        static constexpr char kHex[] = "0123456789ABCDEF";
        uri += {'%', kHex[c >> 4], kHex[c & 0xF]};
      }
    }
    uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK)
      Load(values);
    sqlite3_close_v2(db);
    db = nullptr;
  }

  void ReportMisfits() {
    if (misfits.empty()) return;
    std::string line = "prefs: \"" + file.string() + "\" holds values of another type than their key's:";
    for (const std::string& misfit : misfits) line += " " + misfit;
    Log::Warning(line);
    misfits.clear();
  }

  // Once per spell of failures, so a full disk gives one line, not one a write.
  void NoteProblem(const std::string& reason) {
    if (!problem) {
      Log::Error("prefs: cannot save to \"" + file.string() + "\" (" + reason +
                 "); keeping progress in memory and saving it as soon as it can");
    }
    problem = reason;
  }

  // A store that could not be opened at all (no directory, no space) is opened again; what the
  // file holds is read, and what was written meanwhile goes over it.
  bool Reopen() {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    ValueMap kept = std::move(values);
    OpenError error = TryOpen();
    if (error.failure != Failure::None) {
      values = std::move(kept);
      problem = error.reason;
      return false;
    }
    ReportMisfits();
    for (const auto& [key, value] : unsaved) values.insert_or_assign(key, value);
    for (const auto& [key, value] : kept) {
      auto now = values.find(key);
      if (now == values.end() || !SameValue(now->second, value)) changedOnReopen.push_back(key);
    }
    return true;
  }

  // Keys whose value in the file is not the one this run holds.
  std::vector<std::string> Differences() {
    ValueMap onDisk;
    std::vector<std::string> differ = std::move(changedOnReopen);
    changedOnReopen.clear();
    const bool read = Load(onDisk).failure == Failure::None;
    misfits.clear();
    for (const auto& [key, value] : values) {
      auto stored = onDisk.find(key);
      if (!read || stored == onDisk.end() || !SameValue(stored->second, value)) differ.push_back(key);
    }
    std::sort(differ.begin(), differ.end());
    differ.erase(std::unique(differ.begin(), differ.end()), differ.end());
    return differ;
  }

  // Said only once the file is read back: a claim that nothing was lost must be true.
  void ReportSavingAgain() {
    const std::string again = "prefs: saving to \"" + file.string() + "\" again";
    std::vector<std::string> differ = Differences();
    if (differ.empty()) {
      Log::Info(again + "; nothing was lost");
    } else {
      Log::Warning(again + "; the file holds other values than this run for " + QuotedKeys(std::move(differ)));
    }
  }

  // The end of a run: a store another program holds is waited for a while; what still cannot be
  // saved after that is named, never dropped in silence.
  void SaveBeforeClosing() {
    if (unsaved.empty()) return;
    const auto giveUp = std::chrono::steady_clock::now() + kClosingWait;
    while (!SaveUnsaved() && problem == kHeldByAnother && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(kClosingRetryEvery);
    if (unsaved.empty()) return;
    std::vector<std::string> keys;
    for (const auto& entry : unsaved) keys.push_back(entry.first);
    Log::Error("prefs: could not save " + QuotedKeys(std::move(keys)) + " to \"" + file.string() +
               "\" before the game closed (" + problem.value_or("unknown") + ")");
  }

  int WriteOne(const std::string& key, const Value& value) {
    sqlite3_bind_text(write, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(write, 2, static_cast<int>(KindOf(value)));
    BindValue(write, value);
    const int code = sqlite3_step(write);
    sqlite3_reset(write);
    sqlite3_clear_bindings(write);
    return code;
  }

  // One write is its own committed transaction; several go in one, all or none.
  bool WriteUnsaved() {
    const bool batch = unsaved.size() > 1;
    if (batch && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (const auto& [key, value] : unsaved) {
      if (WriteOne(key, value) != SQLITE_DONE) {
        written = false;
        break;
      }
    }
    if (batch) written = sqlite3_exec(db, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && written;
    if (batch && !written && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return written;
  }

  bool SaveUnsaved() {
    lastAttempt = std::chrono::steady_clock::now();
    if (unsaved.empty()) return true;
    if (db == nullptr && !Reopen()) {
      NoteProblem(*problem);
      return false;
    }
    if (!WriteUnsaved()) {
      NoteProblem(Reason(db, sqlite3_errcode(db)));
      return false;
    }
    unsaved.clear();
#ifdef __EMSCRIPTEN__
    web::SyncStorageSoon();
#endif
    if (problem) ReportSavingAgain();
    problem.reset();
    return true;
  }

  void Keep(std::string_view key, const Value& value) {
    values.insert_or_assign(std::string(key), value);
    unsaved.insert_or_assign(std::string(key), value);
  }

  void Put(std::string_view key, const Value& value) {
    Keep(key, value);
    SaveUnsaved();
  }

  void CountUp(std::initializer_list<std::string_view> keys) {
    for (std::string_view key : keys) Keep(key, Value(OneMore(Get<int32_t>(key))));
    SaveUnsaved();
  }

  template <typename T>
  T Get(std::string_view key) const {
    auto it = values.find(key);
    if (it == values.end()) return T{};
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : T{};
  }
};

PrefsStore::PrefsStore(const std::filesystem::path& file) : state_(std::make_unique<State>()) {
  state_->file = file;
  SavingProblems::Watch(&state_->problem);
  state_->Open();
}

PrefsStore::~PrefsStore() {
  // A store going away while still in use must not leave the facade pointing at it.
  if (current == this) current = nullptr;
  // The retries run on a timer; what still waits for one gets its last tries before the run ends.
  state_->SaveBeforeClosing();
  SavingProblems::Forget(&state_->problem);
}

int32_t PrefsStore::GetInt(std::string_view key) const { return state_->Get<int32_t>(key); }
float PrefsStore::GetFloat(std::string_view key) const { return state_->Get<float>(key); }
std::string PrefsStore::GetString(std::string_view key) const { return state_->Get<std::string>(key); }

void PrefsStore::SetInt(std::string_view key, int32_t value) { state_->Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { state_->Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { state_->Put(key, std::string(value)); }
void PrefsStore::CountUp(std::initializer_list<std::string_view> keys) { state_->CountUp(keys); }

bool PrefsStore::SaveUnsaved() { return state_->SaveUnsaved(); }

void PrefsStore::SaveUnsavedWhenDue() {
  if (!state_->unsaved.empty() && std::chrono::steady_clock::now() - state_->lastAttempt >= kRetryEvery)
    state_->SaveUnsaved();
}

const std::optional<std::string>& PrefsStore::SavingProblem() const { return state_->problem; }

bool PrefsStore::HasKey(std::string_view key) const { return state_->values.contains(key); }

std::map<std::string, PrefValue> PrefsStore::Entries() const {
  return {state_->values.begin(), state_->values.end()};
}

const std::filesystem::path& PrefsStore::File() const { return state_->file; }

void Prefs::Use(PrefsStore* store) { current = store; }
PrefsStore* Prefs::Current() { return current; }

int32_t Prefs::GetInt(std::string_view key) { return current != nullptr ? current->GetInt(key) : 0; }
float Prefs::GetFloat(std::string_view key) { return current != nullptr ? current->GetFloat(key) : 0.0f; }
std::string Prefs::GetString(std::string_view key) { return current != nullptr ? current->GetString(key) : ""; }

void Prefs::SetInt(std::string_view key, int32_t value) {
  if (current != nullptr) current->SetInt(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
  if (current != nullptr) current->SetFloat(key, value);
}
int32_t Prefs::CountUp(std::string_view key) {
  const int32_t next = OneMore(GetInt(key));
  SetInt(key, next);
  return next;
}
void Prefs::CountUpEach(std::initializer_list<std::string_view> keys) {
  if (current != nullptr) current->CountUp(keys);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  if (current != nullptr) current->SetString(key, value);
}

void Prefs::SaveUnsavedWhenDue() {
  if (current != nullptr) current->SaveUnsavedWhenDue();
}

std::optional<std::string> Prefs::SavingProblem() {
  return current != nullptr ? current->SavingProblem() : std::nullopt;
}

}  // namespace platform
