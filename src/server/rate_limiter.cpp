/*
 * Refills a bucket only when its key calls, from the time passed since its last call, so no timer
 * is needed.
 */
#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr size_t kBucketsBeforeCleaning = 100'000;

double Seconds(int64_t micros) { return static_cast<double>(micros) / 1e6; }
}  // namespace

int RateLimiter::SecondsToWait(const std::string& key, int64_t nowMicros) {
  std::lock_guard lock(mutex);
  if (buckets.size() > kBucketsBeforeCleaning) DropFullBuckets(nowMicros);
  // A new key starts full, which is why dropping a full bucket loses nothing.
  auto [at, inserted] = buckets.try_emplace(key, Bucket{burst, nowMicros});
  Bucket& bucket = at->second;
  bucket.tokens = std::min(burst, bucket.tokens + Seconds(std::max<int64_t>(0, nowMicros - bucket.updatedMicros)) * perSecond);
  bucket.updatedMicros = nowMicros;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  // With 0.25 tokens and 0.5 earned per second, 0.75 is short, which takes 1.5 seconds and is
  // rounded up to 2. A refused call costs no token.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / perSecond)));
}

void RateLimiter::DropFullBuckets(int64_t nowMicros) {
  std::erase_if(buckets, [&](const auto& entry) {
    return entry.second.tokens + Seconds(nowMicros - entry.second.updatedMicros) * perSecond >= burst;
  });
}
