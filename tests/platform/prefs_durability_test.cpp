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

#include "platform/log.h"
#include "platform/prefs.h"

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
[[noreturn]] void RunChild(const fs::path& file, int ackFd) {
  try {
    PrefsStore store(file);
    for (int n = 0; n < kWrites; ++n) {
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
  ScratchDir()
      : path_(fs::path(testing::TempDir()) / ("pillstorm-durability-" + std::to_string(getpid()))) {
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

TEST(PrefsDurabilityTest, KilledWriterKeepsEveryAcknowledgedValue) {
  ScratchDir scratch;
  const int iterations = Iterations();
  std::mt19937 random(kSeed);
  for (int iteration = 0; iteration < iterations; ++iteration) {
    // The first round kills at once, while the child may still be creating the file.
    const int killAfter = iteration == 0 ? 0 : std::uniform_int_distribution<int>(0, kWrites)(random);
    const int delayMicros = std::uniform_int_distribution<int>(0, 300)(random);
    const fs::path file = scratch.Path() / ("run" + std::to_string(iteration)) / "prefs.db";
    fs::create_directories(file.parent_path());

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(nullptr);  // nothing buffered may be written twice
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(file, fds[1]);
    }
    close(fds[1]);

    std::vector<std::string> acks;
    std::string pending;
    bool killed = false;
    char buffer[4096];
    for (;;) {
      if (!killed && static_cast<int>(acks.size()) >= killAfter) {
        if (delayMicros > 0) usleep(static_cast<useconds_t>(delayMicros));
        kill(child, SIGKILL);
        killed = true;
      }
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      pending.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        acks.push_back(pending.substr(0, end + 1));
        pending.erase(0, end + 1);
      }
    }
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    SCOPED_TRACE("iteration " + std::to_string(iteration) + " (seed " + std::to_string(kSeed) + ", kill after " +
                 std::to_string(killAfter) + " acks + " + std::to_string(delayMicros) + " us, " +
                 std::to_string(acks.size()) + " acks read)");
    ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "child status " << status;
    // Records go out in one write() each, well under PIPE_BUF, so none can be cut short.
    ASSERT_TRUE(pending.empty()) << "partial record: " << pending;

    // The n-th record must be the n-th write; the last acknowledged write of each key is what
    // must be found, unless the one write in flight at the kill went to the same key.
    std::vector<std::optional<int>> lastAcked(kKeys);
    for (int n = 0; n < static_cast<int>(acks.size()); ++n) {
      ASSERT_EQ(acks[static_cast<std::size_t>(n)], Record(NthWrite(n)));
      lastAcked[static_cast<std::size_t>(n % kKeys)] = n;
    }
    const int inFlight = static_cast<int>(acks.size());

    if (!fs::exists(file)) {
      ASSERT_EQ(inFlight, 0) << "writes were acknowledged but there is no file";
      continue;
    }
    ASSERT_EQ(IntegrityCheck(file), "ok");

    Log::Clear();
    PrefsStore store(file);
    for (const auto& line : Log::Lines()) {
      ADD_FAILURE() << "reopening logged: " << line.text;
    }
    int wrong = 0;
    for (int k = 0; k < kKeys && wrong < 5; ++k) {
      const std::string key = Numbered('k', k);
      const auto& acked = lastAcked[static_cast<std::size_t>(k)];
      const bool ackedOk = acked ? Holds(store, NthWrite(*acked)) : !store.HasKey(key);
      const bool inFlightOk = inFlight < kWrites && inFlight % kKeys == k && Holds(store, NthWrite(inFlight));
      if (!ackedOk && !inFlightOk) {
        ++wrong;
        ADD_FAILURE() << key << ": expected "
                      << (acked ? Record(NthWrite(*acked)) : std::string("absent\n"))
                      << "  read " << Describe(store, key);
      }
    }
    ASSERT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace platform
