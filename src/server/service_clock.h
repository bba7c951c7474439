#pragma once
// The server's one clock, in microseconds since 1970 UTC. Tests may move it (only when the
// server was started with the test clock enabled); it keeps running from where it was set.
#include <atomic>
#include <cstdint>
#include <string>

class ServiceClock {
 public:
  int64_t NowMicros() const;
  void Set(int64_t micros);

  // The period a span's best scores belong to: the UTC day, the week starting on Monday, or 0
  // for all time.
  static int32_t DayOf(int64_t micros);
  static int32_t WeekOf(int64_t micros);
  static int64_t DayStartMicros(int32_t day);
  static int64_t WeekStartMicros(int32_t week);
  // "2027-01-04T05:21:32Z"; parsing accepts exactly that form and throws std::invalid_argument.
  static std::string Iso(int64_t micros);
  static int64_t ParseIso(const std::string& text);

 private:
  std::atomic<int64_t> offsetMicros{0};
};
