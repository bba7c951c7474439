// Kills a writing process at random moments and checks that every write it had finished is on
// disk afterwards, and that the file is still a sound database.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/objects/log.h"
#include "platform/storage/prefs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultIterations = 20;
constexpr int kWrites = 3000;
constexpr int kKeys = 293;
constexpr uint32_t kSeed = 0x5eed2024;

int Iterations() {
  const char* text = std::getenv("PILLSTORM_DURABILITY_ITERATIONS");
  if (text == nullptr || *text == '\0') return kDefaultIterations;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  return (*end == '\0' && n > 0 && n < 1000000) ? static_cast<int>(n) : kDefaultIterations;
}

// The n-th write of the burst. Keys are revisited with every type in turn, and no two writes
// store the same value, so what is read back names exactly one write.
struct Write {
  std::string key;
  char type = 'i';  // 'i', 'f' or 's'
  int32_t i = 0;
  float f = 0.0f;
  std::string s;
};

std::string Numbered(char prefix, int n) {
  std::string text(1, prefix);
  text += std::to_string(n);
  return text;
}

Write NthWrite(int n) {
  Write w;
  w.key = Numbered('k', n % kKeys);
  w.type = "ifs"[n % 3];
  if (w.type == 'i') w.i = n + 1;
  if (w.type == 'f') w.f = static_cast<float>(n) + 1.5f;
  if (w.type == 's') w.s = Numbered('v', n);
  return w;
}

// The line the child sends once a write has returned: key, type and value.
std::string Record(const Write& w) {
  char value[32];
  if (w.type == 'i') std::snprintf(value, sizeof value, "%d", w.i);
  if (w.type == 'f') std::snprintf(value, sizeof value, "%08x", std::bit_cast<uint32_t>(w.f));
  if (w.type == 's') std::snprintf(value, sizeof value, "%s", w.s.c_str());
  return w.key + " " + w.type + " " + value + "\n";
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Runs in the forked child: no gtest calls, no exit handlers, nothing but the store and the pipe.
// Writes NthWrite(first) .. NthWrite(first + count - 1).
[[noreturn]] void RunChild(const fs::path& file, int ackFd, int first, int count) {
  try {
    PrefsStore store(file);
    for (int n = first; n < first + count; ++n) {
      const Write w = NthWrite(n);
      if (w.type == 'i') store.SetInt(w.key, w.i);
      if (w.type == 'f') store.SetFloat(w.key, w.f);
      if (w.type == 's') store.SetString(w.key, w.s);
      if (!WriteAll(ackFd, Record(w))) _exit(3);
    }
  } catch (...) {
    _exit(2);
  }
  _exit(0);
}

bool Holds(const PrefsStore& store, const Write& w) {
  switch (w.type) {
    case 'i': return store.GetInt(w.key) == w.i && store.GetString(w.key).empty();
    case 'f': return store.GetFloat(w.key) == w.f && store.GetInt(w.key) == 0;
    default: return store.GetString(w.key) == w.s && store.GetInt(w.key) == 0;
  }
}

std::string Describe(const PrefsStore& store, const std::string& key) {
  if (!store.HasKey(key)) return "absent";
  return "int " + std::to_string(store.GetInt(key)) + ", float " + std::to_string(store.GetFloat(key)) +
         ", string \"" + store.GetString(key) + "\"";
}

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = std::string("cannot open: ") + sqlite3_errmsg(db);
  } else {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!result.empty()) result += "; ";
      result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return result;
}

class ScratchDir {
 public:
  explicit ScratchDir(const std::string& purpose = "durability", const fs::path& base = testing::TempDir())
      : path_(base / ("pillstorm-" + purpose + "-" + std::to_string(getpid()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// When the parent kills the writer: once it has read `afterAcks` records, then `delayMicros`
// later. With no acks to wait for, the delay runs from the fork, so the kill may land while
// the child is still opening (and recovering) the store.
struct KillPlan {
  int afterAcks = 0;
  int delayMicros = 0;
};

struct KilledRun {
  std::vector<std::string> acks;
  std::string partial;  // bytes after the last complete record
  int status = 0;
};

KilledRun RunWriterUntilKilled(const fs::path& file, int first, int count, const KillPlan& plan) {
  KilledRun run;
  int fds[2];
  if (pipe(fds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return run;
  }
  std::fflush(nullptr);  // nothing buffered may be written twice
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    RunChild(file, fds[1], first, count);
  }
  close(fds[1]);
  if (child < 0) {
    close(fds[0]);
    ADD_FAILURE() << "fork failed";
    return run;
  }

  bool killed = false;
  char buffer[4096];
  for (;;) {
    if (!killed && static_cast<int>(run.acks.size()) >= plan.afterAcks) {
      if (plan.delayMicros > 0) usleep(static_cast<useconds_t>(plan.delayMicros));
      kill(child, SIGKILL);
      killed = true;
    }
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.partial.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = run.partial.find('\n')) != std::string::npos;) {
      run.acks.push_back(run.partial.substr(0, end + 1));
      run.partial.erase(0, end + 1);
    }
  }
  close(fds[0]);
  if (waitpid(child, &run.status, 0) != child) ADD_FAILURE() << "waitpid failed";
  return run;
}

// Checks the writer's run and folds its acknowledged writes into `holder`: for each key, the
// write it must hold now. False (with failures added) when the run itself went wrong.
bool AcceptRun(const KilledRun& run, int first, std::vector<std::optional<int>>& holder) {
  const int status = run.status;
  EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
      << "child status " << status;
  // Records go out in one write() each, well under PIPE_BUF, so none can be cut short.
  EXPECT_TRUE(run.partial.empty()) << "partial record: " << run.partial;
  // The i-th record must be the i-th write of the run.
  for (int i = 0; i < static_cast<int>(run.acks.size()); ++i) {
    const int n = first + i;
    EXPECT_EQ(run.acks[static_cast<std::size_t>(i)], Record(NthWrite(n))) << "record " << i;
    holder[static_cast<std::size_t>(n % kKeys)] = n;
  }
  return !testing::Test::HasFailure();
}

// Every key must hold the write `holder` names (absent when none), unless the one write in
// flight at the kill (`inFlight`, if any) went to that key and landed; then the key holds that
// write from now on. Returns how many keys are wrong, reporting the first few.
int WrongKeys(const PrefsStore& store, std::vector<std::optional<int>>& holder, std::optional<int> inFlight) {
  int wrong = 0;
  for (int k = 0; k < kKeys; ++k) {
    const std::string key = Numbered('k', k);
    auto& held = holder[static_cast<std::size_t>(k)];
    const bool heldOk = held ? Holds(store, NthWrite(*held)) : !store.HasKey(key);
    if (heldOk) continue;
    if (inFlight && *inFlight % kKeys == k && Holds(store, NthWrite(*inFlight))) {
      held = inFlight;
      continue;
    }
    if (++wrong <= 5) {
      ADD_FAILURE() << key << ": expected " << (held ? Record(NthWrite(*held)) : std::string("absent\n"))
                    << "  read " << Describe(store, key);
    }
  }
  return wrong;
}

// Opens the store and checks it against `holder`; the open itself must log nothing, since a
// complaint there means the file was judged bad (and moved aside) or could not be opened.
void ExpectStoreHolds(const fs::path& file, std::vector<std::optional<int>>& holder, std::optional<int> inFlight) {
  Log::Clear();
  PrefsStore store(file);
  for (const auto& line : Log::Lines()) {
    ADD_FAILURE() << "reopening logged: " << line.text;
  }
  EXPECT_EQ(WrongKeys(store, holder, inFlight), 0);
}

std::optional<int> InFlight(const KilledRun& run, int first, int count) {
  const int done = static_cast<int>(run.acks.size());
  if (done >= count) return std::nullopt;
  return first + done;
}

TEST(PrefsDurabilityTest, KilledWriterKeepsEveryAcknowledgedValue) {
  ScratchDir scratch;
  const int iterations = Iterations();
  std::mt19937 random(kSeed);
  for (int iteration = 0; iteration < iterations; ++iteration) {
    // The first round kills at once, while the child may still be creating the file.
    const KillPlan plan{iteration == 0 ? 0 : std::uniform_int_distribution<int>(0, kWrites)(random),
                        std::uniform_int_distribution<int>(0, 300)(random)};
    const fs::path file = scratch.Path() / ("run" + std::to_string(iteration)) / "prefs.db";
    fs::create_directories(file.parent_path());

    const KilledRun run = RunWriterUntilKilled(file, 0, kWrites, plan);
    SCOPED_TRACE("iteration " + std::to_string(iteration) + " (seed " + std::to_string(kSeed) + ", kill after " +
                 std::to_string(plan.afterAcks) + " acks + " + std::to_string(plan.delayMicros) + " us, " +
                 std::to_string(run.acks.size()) + " acks read)");
    std::vector<std::optional<int>> holder(kKeys);
    ASSERT_TRUE(AcceptRun(run, 0, holder));

    if (!fs::exists(file)) {
      ASSERT_TRUE(run.acks.empty()) << "writes were acknowledged but there is no file";
      continue;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok");
    ExpectStoreHolds(file, holder, InFlight(run, 0, kWrites));
    ASSERT_FALSE(testing::Test::HasFailure());
  }
}

// The file and its journal companions as a killed writer left them, copied so that checking
// them does not recover the journal the next writer must find.
void CopyStore(const fs::path& file, const fs::path& copy) {
  for (const char* companion : {"", "-wal", "-shm"}) {
    fs::path from = file;
    from += companion;
    fs::path to = copy;
    to += companion;
    fs::remove(to);
    if (fs::exists(from)) fs::copy_file(from, to);
  }
}

constexpr int kRounds = 200;
constexpr int kBurst = 24;
// A little past the time a child takes to open the store (4 to 5 ms here, most of it the fork
// and the open), so kills timed from the fork fall before, inside and after the open.
constexpr int kOpenKillWindowMicros = 6000;

// Even rounds time the kill from the fork, so that it often lands while the store is being
// opened and the last journal recovered; odd rounds land it inside the burst.
KillPlan RoundKillPlan(int round, std::mt19937& random) {
  if (round % 2 == 0) return {0, std::uniform_int_distribution<int>(0, kOpenKillWindowMicros)(random)};
  return {std::uniform_int_distribution<int>(1, kBurst)(random), std::uniform_int_distribution<int>(0, 300)(random)};
}

// Where the checks' copies go: the copies are fsynced when closed, which costs tens of
// milliseconds per round on a busy disk, and nothing a check does depends on the disk.
fs::path CopyBase() {
  std::error_code ec;
  return fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path(testing::TempDir());
}

// One store, killed again and again: each writer opens what the last one left mid-write (a hot
// journal to recover, maybe a half-made file) and is itself killed, possibly during that open.
TEST(PrefsDurabilityTest, StoreKilledRoundAfterRoundKeepsEveryAcknowledgedValue) {
  ScratchDir scratch;
  ScratchDir copies("durability-copies", CopyBase());
  const fs::path file = scratch.Path() / "prefs.db";
  const fs::path copy = copies.Path() / "check.db";
  std::mt19937 random(kSeed + 1);
  std::vector<std::optional<int>> holder(kKeys);
  for (int round = 0; round < kRounds; ++round) {
    const int first = round * kBurst;
    const KillPlan plan = RoundKillPlan(round, random);
    const KilledRun run = RunWriterUntilKilled(file, first, kBurst, plan);
    SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(kSeed + 1) + ", kill after " +
                 std::to_string(plan.afterAcks) + " acks + " + std::to_string(plan.delayMicros) + " us, " +
                 std::to_string(run.acks.size()) + " acks read)");
    ASSERT_TRUE(AcceptRun(run, first, holder));
    if (!fs::exists(file)) {
      ASSERT_TRUE(run.acks.empty()) << "writes were acknowledged but there is no file";
      continue;
    }
    CopyStore(file, copy);
    ASSERT_EQ(IntegrityCheck(copy), "ok");
    CopyStore(file, copy);  // the check above recovered and folded the copy's journal
    ExpectStoreHolds(copy, holder, InFlight(run, first, kBurst));
    ASSERT_FALSE(testing::Test::HasFailure());
  }
}

}  // namespace
}  // namespace platform
