// Cost of one stored-preference write (a committed SQLite transaction) and one read (memory).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/objects/log.h"
#include "platform/storage/prefs.h"

namespace {

namespace fs = std::filesystem;

// A write's cost depends on the filesystem under it; point TMPDIR at the one to measure.
class BenchDir {
 public:
  BenchDir() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = fs::path(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") /
            ("pillstorm-prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  fs::path File() const { return path_ / "prefs.db"; }

 private:
  fs::path path_;
};

void BM_PrefsSetInt(benchmark::State& state) {
  BenchDir dir;
  platform::PrefsStore store(dir.File());
  int32_t value = 0;
  for (auto _ : state) {
    store.SetInt("stats.kills", ++value);
  }
  benchmark::DoNotOptimize(store.GetInt("stats.kills"));
}
BENCHMARK(BM_PrefsSetInt);

void BM_PrefsGetInt(benchmark::State& state) {
  BenchDir dir;
  platform::PrefsStore store(dir.File());
  // A realistic store: a couple of hundred settings and stats, not a single key.
  for (int i = 0; i < 200; ++i) store.SetInt("key." + std::to_string(i), i);
  store.SetInt("stats.kills", 7);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.GetInt("stats.kills"));
  }
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace

int main(int argc, char** argv) {
  platform::Log::SetEcho(nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
