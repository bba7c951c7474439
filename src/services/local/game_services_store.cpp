#include "services/local/game_services_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "platform/objects/log.h"
#include "platform/storage/saving_problems.h"
#include "platform/storage/store_file.h"

namespace {

using platform::Log;

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores("
    "leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS achievement_progress("
    "achievement TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL) WITHOUT ROWID;"
    // With its rowid: the order the reports were made in.
    "CREATE TABLE IF NOT EXISTS pending_reports("
    "report_id TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, target TEXT NOT NULL, value REAL NOT NULL)";
// The conditions repeat the best-only rule, so even a stale cache could never lower a value.
constexpr const char* kWriteScore =
    "INSERT INTO leaderboard_scores(leaderboard, best) VALUES(?1, ?2) "
    "ON CONFLICT(leaderboard) DO UPDATE SET best = excluded.best WHERE excluded.best > best";
constexpr const char* kWriteProgress =
    "INSERT INTO achievement_progress(achievement, progress) VALUES(?1, ?2) "
    "ON CONFLICT(achievement) DO UPDATE SET progress = excluded.progress WHERE excluded.progress > progress";
constexpr const char* kReadScores = "SELECT leaderboard, best FROM leaderboard_scores";
constexpr const char* kReadProgress = "SELECT achievement, progress FROM achievement_progress";
constexpr const char* kWritePending = "INSERT OR IGNORE INTO pending_reports(report_id, kind, target, value) VALUES(?1, ?2, ?3, ?4)";
constexpr const char* kRemovePending = "DELETE FROM pending_reports WHERE report_id = ?1";
constexpr const char* kRemoveAllPending = "DELETE FROM pending_reports";
constexpr const char* kReadPending = "SELECT report_id, kind, target, value FROM pending_reports ORDER BY rowid";
constexpr const char* kScoreKind = "score";
constexpr const char* kProgressKind = "progress";

// Another program holding the file for a moment at start is waited for this long.
constexpr int kOpenBusyMs = 2000;
// A report holds up its caller while another program locks the file, so the wait is cut to a
// twentieth of the one at opening.
constexpr int kWriteBusyMs = 100;

// Extended SQLite codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. Without the mask such codes would not count as damage.
bool IsDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Our own fixed statements only fail this way on tables of another shape: another program's
// file under our name.
bool IsForeign(int code) { return (code & 0xff) == SQLITE_ERROR; }

// Damaged makes the constructor move the file aside and try again; Unusable, such as a file that
// stays locked, leaves it where it is.
enum class Opened { Usable, Damaged, Unusable };

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  // The text is fetched before its length, so that the length is that of the UTF-8 form. A NULL
  // column gives a null pointer and length 0, hence an empty string.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

struct GameServicesStore::State {
  fs::path file;
  sqlite3* db = nullptr;
  std::map<std::string, int64_t, std::less<>> scores;
  std::map<std::string, double, std::less<>> progress;
  std::vector<PendingReport> pending;
  // Why the record cannot be saved, while it cannot; what it holds then waits in memory.
  std::optional<std::string> problem;
  bool unsaved = false;

  // Closing a null handle does nothing, so this also suits a record kept in memory.
  ~State() { sqlite3_close_v2(db); }

  // Whether the file can be used and, when not, why.
  std::pair<Opened, std::string> Open() {
    std::error_code ec;
    if (platform::StoreFile::Exists(file) && !fs::is_regular_file(file, ec)) return {Opened::Damaged, "not a regular file"};
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db, kFlags, nullptr) != SQLITE_OK) return {Opened::Unusable, Failed()};
    sqlite3_busy_timeout(db, kOpenBusyMs);
    // A damaged file is judged before anything is written, and closing it must not fold its
    // journal in: it is kept aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto damage = Damage()) {
      Failed();
      return {Opened::Damaged, *damage};
    }
    // Tables of another shape are found before the journal mode changes anything in the file.
    if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK || !Load()) {
      const int code = sqlite3_errcode(db);
      return {IsDamage(code) || IsForeign(code) ? Opened::Damaged : Opened::Unusable, Failed()};
    }
    // WAL with synchronous=NORMAL: a commit survives a killed process, and the reports of a
    // game's end (up to twelve) cost no fsync each, mid-frame.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
      return {IsDamage(sqlite3_errcode(db)) ? Opened::Damaged : Opened::Unusable, Failed()};
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db, kWriteBusyMs);
    return {Opened::Usable, {}};
  }

  // The first read: garbage shows up here as "not a database", damage as a line other than "ok".
  std::optional<std::string> Damage() {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(stmt);
    std::optional<std::string> damage;
    if (code == SQLITE_ROW && ColumnText(stmt, 0) != "ok") damage = "integrity check failed: " + ColumnText(stmt, 0);
    // Other failures, such as a locked file, are not reported as damage, so a sound file is not
    // moved aside because of them.
    if (code != SQLITE_ROW && IsDamage(code)) damage = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return damage;
  }

  // What the run holds stays: it is all saved once the file opens.
  std::string Failed() {
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close_v2(db);
    db = nullptr;
    return reason;
  }

  // The best of the file's and the run's: scores and progress only ever grow.
  bool Load() {
    return ReadRows(kReadScores, [this](sqlite3_stmt* row) { KeepBest(scores, ColumnText(row, 0), sqlite3_column_int64(row, 1)); }) &&
           ReadRows(kReadProgress, [this](sqlite3_stmt* row) { KeepBest(progress, ColumnText(row, 0), sqlite3_column_double(row, 1)); }) &&
           ReadRows(kReadPending, [this](sqlite3_stmt* row) { KeepPending(PendingFrom(row)); });
  }

  static PendingReport PendingFrom(sqlite3_stmt* row) {
    const auto kind = ColumnText(row, 1) == kScoreKind ? PendingReport::Kind::Score : PendingReport::Kind::Progress;
    return {ColumnText(row, 0), kind, ColumnText(row, 2), sqlite3_column_double(row, 3)};
  }

  // False when a report of that id waits already. A report the server has had may come back from
  // a file reopened after a failure; sending it again changes nothing there.
  bool KeepPending(PendingReport report) {
    if (std::any_of(pending.begin(), pending.end(), [&report](const PendingReport& p) { return p.reportId == report.reportId; }))
      return false;
    pending.push_back(std::move(report));
    return true;
  }

  static void BindPending(sqlite3_stmt* stmt, const PendingReport& report) {
    sqlite3_bind_text(stmt, 2, report.kind == PendingReport::Kind::Score ? kScoreKind : kProgressKind, -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 3, report.target.c_str(), static_cast<int>(report.target.size()), SQLITE_STATIC);
    sqlite3_bind_double(stmt, 4, report.value);
  }

  template <class Map, class Number>
  static void KeepBest(Map& map, std::string id, Number value) {
    auto [at, added] = map.try_emplace(std::move(id), value);
    if (!added && value > at->second) at->second = value;
  }

  // True only when the rows were read to the end. After a failure midway the earlier rows have
  // already been passed to take, so the caller has to discard them.
  template <class Take>
  bool ReadRows(const char* sql, Take take) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) return false;
    int code;
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) take(stmt);
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE;
  }

  template <class Bind>
  bool Write(const char* sql, const std::string& id, Bind bindValue) {
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, id.c_str(), static_cast<int>(id.size()), SQLITE_STATIC);
      bindValue(stmt);
      code = sqlite3_step(stmt);
    }
    sqlite3_finalize(stmt);
    return code == SQLITE_DONE;
  }

  // Everything the run holds, in one transaction: best-only writes make repeating them harmless.
  bool WriteAll() {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (const auto& score : scores)
      written = written && Write(kWriteScore, score.first, [&score](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, score.second); });
    for (const auto& done : progress)
      written = written && Write(kWriteProgress, done.first, [&done](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, done.second); });
    // The waiting reports as the run holds them, in their order: what was answered meanwhile goes.
    written = written && sqlite3_exec(db, kRemoveAllPending, nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const PendingReport& report : pending)
      written = written && Write(kWritePending, report.reportId, [&report](sqlite3_stmt* stmt) { BindPending(stmt, report); });
    written = sqlite3_exec(db, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && written;
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return written;
  }

  // Once per spell of failures, as the preferences do.
  void NoteProblem(const std::string& reason) {
    if (!problem)
      Log::Error("game services: cannot save to \"" + file.string() + "\" (" + reason +
                 "); keeping scores and achievements in memory and saving them as soon as it can");
    problem = reason;
  }

  // A change the run made: written at once, or kept with everything else until it can be.
  void Save(const char* sql, const std::string& id, const std::function<void(sqlite3_stmt*)>& bind) {
    if (file.empty()) return;
    if (!unsaved && db != nullptr && Write(sql, id, bind)) return;
    unsaved = true;
    SaveUnsaved();
  }

  bool SaveUnsaved() {
    if (db == nullptr) {
      // A file that could not be made or opened (no room, no folder) is tried again.
      std::error_code ec;
      fs::create_directories(file.parent_path(), ec);
      auto [outcome, reason] = Open();
      if (outcome != Opened::Usable) {
        NoteProblem(reason);
        return false;
      }
    }
    if (!WriteAll()) {
      NoteProblem(sqlite3_errmsg(db));
      return false;
    }
    unsaved = false;
    if (problem) Log::Info("game services: saving to \"" + file.string() + "\" again");
    problem.reset();
    return true;
  }
};

GameServicesStore::GameServicesStore(const std::optional<fs::path>& file) : state_(std::make_unique<State>()) {
  platform::SavingProblems::Watch(&state_->problem);
  if (!file) return;
  state_->file = *file;
  auto [outcome, problem] = state_->Open();
  if (outcome == Opened::Damaged) {
    // Moved aside as the preferences are: replaced, a damaged record would cost every later run
    // its scores.
    auto moved = platform::StoreFile::MoveAside(*file);
    if (const auto* aside = std::get_if<fs::path>(&moved)) {
      Log::Error("game services: \"" + file->string() + "\" is unusable (" + problem + "); moved it to \"" +
                 aside->string() + "\" and started a fresh record");
      state_->scores.clear();
      state_->progress.clear();
      state_->pending.clear();
      std::tie(outcome, problem) = state_->Open();
      if (outcome == Opened::Usable) return;
    } else {
      problem += "; it could not be moved aside: " + std::get<std::string>(moved);
    }
  }
  if (outcome != Opened::Usable) state_->NoteProblem(problem);
}

GameServicesStore::~GameServicesStore() {
  // A last try; what still cannot be saved is said, never dropped in silence.
  if (state_->unsaved && !state_->SaveUnsaved())
    Log::Error("game services: could not save the scores and achievements of this run to \"" + state_->file.string() +
               "\" before the game closed (" + state_->problem.value_or("unknown") + ")");
  platform::SavingProblems::Forget(&state_->problem);
}

const std::optional<std::string>& GameServicesStore::SavingProblem() const { return state_->problem; }

bool GameServicesStore::SubmitScore(const std::string& leaderboardId, int64_t score) {
  auto found = state_->scores.find(leaderboardId);
  if (found != state_->scores.end() && found->second >= score) return false;
  state_->scores[leaderboardId] = score;
  state_->Save(kWriteScore, leaderboardId, [score](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 2, score); });
  return true;
}

std::optional<int64_t> GameServicesStore::BestScore(const std::string& leaderboardId) const {
  auto found = state_->scores.find(leaderboardId);
  if (found == state_->scores.end()) return std::nullopt;
  return found->second;
}

bool GameServicesStore::ReportProgress(const std::string& achievementId, double progress) {
  if (std::isnan(progress)) return false;
  const double clamped = std::clamp(progress, 0.0, kComplete);
  const double before = Progress(achievementId);
  if (clamped <= before) return false;
  state_->progress[achievementId] = clamped;
  state_->Save(kWriteProgress, achievementId, [clamped](sqlite3_stmt* stmt) { sqlite3_bind_double(stmt, 2, clamped); });
  return clamped >= kComplete;
}

double GameServicesStore::Progress(const std::string& achievementId) const {
  auto found = state_->progress.find(achievementId);
  return found != state_->progress.end() ? found->second : 0;
}

bool GameServicesStore::IsUnlocked(const std::string& achievementId) const { return Progress(achievementId) >= kComplete; }

void GameServicesStore::AddPending(const PendingReport& report) {
  if (!state_->KeepPending(report)) return;
  state_->Save(kWritePending, report.reportId, [&report](sqlite3_stmt* stmt) { State::BindPending(stmt, report); });
}

const std::vector<PendingReport>& GameServicesStore::Pending() const { return state_->pending; }

void GameServicesStore::RemovePending(const std::string& reportId) {
  std::erase_if(state_->pending, [&reportId](const PendingReport& report) { return report.reportId == reportId; });
  state_->Save(kRemovePending, reportId, [](sqlite3_stmt*) {});
}
