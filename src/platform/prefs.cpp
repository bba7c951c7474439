#include "platform/prefs.h"

#include <sqlite3.h>

#include <chrono>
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

#include "platform/log.h"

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

OpenError ErrorOf(sqlite3* db, int code) {
  std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  return {Classify(code), std::move(reason)};
}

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

// Reads the value of a row into out; false when the row does not fit its declared kind.
bool DecodeRow(sqlite3_stmt* stmt, Value& out) {
  const int kind = sqlite3_column_int(stmt, 1);
  const int type = sqlite3_column_type(stmt, 2);
  switch (static_cast<Kind>(kind)) {
    case Kind::Int: {
      if (type != SQLITE_INTEGER) return false;
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
      out.emplace<int32_t>(static_cast<int32_t>(v));
      return true;
    }
    case Kind::Float:
      // SQLite cannot hold NaN and stores NULL in its place.
      if (type == SQLITE_NULL) {
        out.emplace<float>(std::numeric_limits<float>::quiet_NaN());
        return true;
      }
      if (type != SQLITE_FLOAT) return false;
      out.emplace<float>(static_cast<float>(sqlite3_column_double(stmt, 2)));
      return true;
    case Kind::String: {
      if (type != SQLITE_TEXT) return false;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      out.emplace<std::string>(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
      return true;
    }
  }
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
const char* NonNull(std::string_view text) { return text.data() != nullptr ? text.data() : ""; }

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
  fs::path result = file;
  result += std::string(suffix);
  return result;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// A name beside the file that is free for the file and both companions.
fs::path AsideName(const fs::path& file) {
  const std::string stamp = ".corrupt-" + UtcStamp();
  for (int n = 1;; ++n) {
    fs::path candidate = WithSuffix(file, n == 1 ? stamp : stamp + "-" + std::to_string(n));
    if (!Exists(candidate) && !Exists(WithSuffix(candidate, "-wal")) && !Exists(WithSuffix(candidate, "-shm"))) {
      return candidate;
    }
  }
}

// Folds the WAL back into the main file on a worker thread. A checkpoint fsyncs both files,
// 10 ms and more on phone flash; run inline from a write it would drop frames. The worker has
// its own connection: SQLite lets a checkpoint run beside the writer without blocking it.
class Checkpointer {
 public:
  // Roughly 4 MB of WAL at the default page size, the size SQLite's own auto-checkpoint keeps.
  static constexpr int kFrames = 1000;
  // Only the writer can restart the WAL, and only once a checkpoint has caught up with it; a
  // long burst of writes outruns the worker, so past this the writer checkpoints inline, waiting
  // (up to its busy timeout) for a worker checkpoint that is under way rather than skipping it.
  static constexpr int kHardFrames = 4 * kFrames;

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
    if (frames >= kHardFrames) {
      sqlite3_wal_checkpoint_v2(writer, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    } else if (frames >= kFrames) {
      static_cast<Checkpointer*>(self)->Request();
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
      // PASSIVE never waits for the writer; what it cannot copy now goes with the next one.
      sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
  }

  sqlite3* db_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once everything above is set up
};

// The store behind the Prefs facade; global because the game reads and writes keys from anywhere,
// as the platform's store allows, and the store outlives scenes. Whoever opens it owns it.
PrefsStore* current = nullptr;

}  // namespace

struct PrefsStore::State {
  fs::path file;
  sqlite3* db = nullptr;
  sqlite3_stmt* write = nullptr;
  std::unique_ptr<Checkpointer> checkpointer;
  ValueMap values;
  bool writeFailing = false;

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
    std::error_code ec;
    if (Exists(file) && !fs::is_regular_file(file, ec)) return {Failure::BadFile, "not a regular file"};
    // SQLite deletes the journal of an empty file on sight; no journal can belong to one anyway.
    if (Exists(file) && fs::file_size(file, ec) == 0 && fs::file_size(WithSuffix(file, "-wal"), ec) > 0 && !ec) {
      return {Failure::BadFile, "empty file beside a non-empty journal"};
    }

    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int code = sqlite3_open_v2(file.c_str(), &db, kFlags, nullptr);
    if (code != SQLITE_OK) {
      OpenError error = ErrorOf(db, code);
      Close();
      return error;
    }
    // Judge the file before writing anything to it, so a bad one is kept aside as it was found.
    // Until then closing must not checkpoint: that deletes the journal companions, good or bad.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The integrity check is the first read: garbage shows up there as NOTADB.
    OpenError error = CheckIntegrity(db);
    if (error.failure == Failure::None) error = Exec(db, kSchema);
    if (error.failure == Failure::None) error = Load();
    // WAL with synchronous=NORMAL: a commit is written to the WAL before the call returns, so a
    // killed process loses nothing, and only checkpoints fsync. FULL would fsync every write,
    // milliseconds on phone flash, and writes happen mid-frame (one per kill). The price is that
    // a power cut may roll back the last few writes; the file stays consistent either way.
    if (error.failure == Failure::None) error = Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL");
    if (error.failure == Failure::None) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (error.failure == Failure::None) {
      code = sqlite3_prepare_v3(db, kWrite, -1, SQLITE_PREPARE_PERSISTENT, &write, nullptr);
      if (code != SQLITE_OK) error = ErrorOf(db, code);
    }
    if (error.failure != Failure::None) {
      Close();
      values.clear();
      return error;
    }
    // Another instance holding the write lock briefly should delay a write, not lose it.
    sqlite3_busy_timeout(db, 100);
    // A restarted WAL is cut back to this size instead of keeping its high-water mark on disk.
    sqlite3_exec(db, "PRAGMA journal_size_limit=4194304", nullptr, nullptr, nullptr);
    checkpointer = Checkpointer::Start(file);
    if (checkpointer) {
      sqlite3_wal_hook(db, &Checkpointer::OnCommit, checkpointer.get());
    } else {
      sqlite3_wal_autocheckpoint(db, Checkpointer::kFrames);  // inline: hitches, but the WAL stays bounded
    }
    return error;
  }

  OpenError Load() {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, kReadAll, -1, &stmt, nullptr);
    if (code != SQLITE_OK) return ErrorOf(db, code);
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      // Rows this build cannot read (edited by hand, or from a newer kind) are skipped, not fatal.
      Value value;
      if (!DecodeRow(stmt, value)) continue;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      values.insert_or_assign(
          std::string(key != nullptr ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
          std::move(value));
    }
    OpenError error = code == SQLITE_DONE ? OpenError{} : ErrorOf(db, code);
    sqlite3_finalize(stmt);
    return error;
  }

  // Moves the file and its journal companions aside; returns the new name, or the reason it failed.
  std::variant<fs::path, std::string> MoveAside() {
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

  void Open() {
    OpenError error = TryOpen();
    if (error.failure == Failure::None) return;
    if (error.failure == Failure::BadFile) {
      auto moved = MoveAside();
      if (const auto* reason = std::get_if<std::string>(&moved)) {
        Log::Error("prefs: store \"" + file.string() + "\" is unusable (" + error.reason +
                   ") and could not be moved aside (" + *reason + "); keeping settings in memory for this run");
        return;
      }
      Log::Error("prefs: store \"" + file.string() + "\" is unusable (" + error.reason + "); moved it to \"" +
                 std::get<fs::path>(moved).string() + "\" and started a fresh store");
      error = TryOpen();
      if (error.failure == Failure::None) return;
    }
    Log::Error("prefs: cannot open store \"" + file.string() + "\" (" + error.reason +
               "); keeping settings in memory for this run");
  }

  template <typename Bind>
  void Put(std::string_view key, Value value, Kind kind, Bind bindValue) {
    if (write != nullptr) {
      sqlite3_bind_text(write, 1, NonNull(key), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(write, 2, static_cast<int>(kind));
      bindValue(write);
      const int code = sqlite3_step(write);
      // Autocommit: the step above is its own committed transaction.
      if (code != SQLITE_DONE && !writeFailing) {
        Log::Error("prefs: cannot write \"" + std::string(key) + "\" to \"" + file.string() + "\": " +
                   sqlite3_errmsg(db));
      }
      writeFailing = code != SQLITE_DONE;
      sqlite3_reset(write);
      sqlite3_clear_bindings(write);
    }
    auto it = values.find(key);
    if (it != values.end()) {
      it->second = std::move(value);
    } else {
      values.emplace(std::string(key), std::move(value));
    }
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
  state_->Open();
}

PrefsStore::~PrefsStore() {
  // A store going away while still in use must not leave the facade pointing at it.
  if (current == this) current = nullptr;
}

int32_t PrefsStore::GetInt(std::string_view key) const { return state_->Get<int32_t>(key); }
float PrefsStore::GetFloat(std::string_view key) const { return state_->Get<float>(key); }
std::string PrefsStore::GetString(std::string_view key) const { return state_->Get<std::string>(key); }

void PrefsStore::SetInt(std::string_view key, int32_t value) {
  state_->Put(key, value, Kind::Int, [value](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void PrefsStore::SetFloat(std::string_view key, float value) {
  state_->Put(key, value, Kind::Float, [value](sqlite3_stmt* s) {
    if (std::isnan(value)) {
      sqlite3_bind_null(s, 3);
    } else {
      sqlite3_bind_double(s, 3, static_cast<double>(value));
    }
  });
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
  // The bound text must outlive the step; the caller's view does, the step runs inside Put.
  state_->Put(key, std::string(value), Kind::String, [value](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 3, NonNull(value), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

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
  const int32_t count = GetInt(key);
  const int32_t next = count < std::numeric_limits<int32_t>::max() ? count + 1 : count;
  SetInt(key, next);
  return next;
}
void Prefs::SetString(std::string_view key, std::string_view value) {
  if (current != nullptr) current->SetString(key, value);
}

}  // namespace platform
