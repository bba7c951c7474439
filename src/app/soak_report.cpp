#include "app/soak_report.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "data/scene_names.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"

namespace {

// What one level more or less on screen may add without counting as growth: a level's viruses,
// pickups and effects, its routines, and the allocator's slack.
constexpr int64_t kObjectMargin = 100;
constexpr int64_t kRoutineMargin = 20;
constexpr int64_t kResidentMarginKib = 16 * 1024;

}  // namespace

SoakReport::SoakReport(platform::Engine& engine, double intervalSeconds)
    : engine_(engine),
      interval_(intervalSeconds),
      nextSample_(intervalSeconds),
      objects_("objects", kObjectMargin),
      routines_("routines", kRoutineMargin),
      resident_("rss_kib", kResidentMarginKib) {}

void SoakReport::AfterFrame() {
  // Starting up (the boot scene, then the menu's objects all at once) is no trend: sampling
  // begins once the boot scene has handed over.
  if (!started_) {
    if (engine_.scenes().IsLoaded(kBootSceneName)) return;
    started_ = true;
    nextSample_ = engine_.clock().time() + interval_;
  }
  if (engine_.clock().time() < nextSample_) return;
  nextSample_ += interval_;
  Sample();
}

void SoakReport::Sample() {
  const auto objects = static_cast<int64_t>(engine_.world().ObjectCount());
  const auto routines = static_cast<int64_t>(engine_.routines().Count());
  const int64_t resident = ResidentKib();
  objects_.Add(objects);
  routines_.Add(routines);
  resident_.Add(resident);
  ++samples_;
  char line[160];
  std::snprintf(line, sizeof line, "soak: t=%.0f objects=%lld routines=%lld rss_kib=%lld", engine_.clock().time(),
                static_cast<long long>(objects), static_cast<long long>(routines), static_cast<long long>(resident));
  platform::Log::Info(line);
}

int SoakReport::Finish() {
  int status = 0;
  for (const SoakCurve* curve : {&objects_, &routines_, &resident_}) {
    if (auto growth = curve->Growth()) {
      platform::Log::Error("soak: " + *growth);
      status = 1;
    }
  }
  // A curve this short reports no growth, so without this check a run that ended early would pass
  // as bounded.
  if (samples_ < static_cast<int>(SoakCurve::kFewestSamples)) {
    platform::Log::Error("soak: " + std::to_string(samples_) + " samples are too few to judge; run longer");
    return 1;
  }
  if (status == 0) platform::Log::Info("soak: bounded over " + std::to_string(samples_) + " samples");
  return status;
}

int64_t SoakReport::ResidentKib() {
  // statm's second field: resident pages.
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0;
  int64_t resident = 0;
  if (!(statm >> size >> resident)) return 0;
  // The count is in pages: with 4096-byte pages, 256 pages make 1024 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
