#pragma once
// Token buckets by key (an account, an address): each key may spend `burst` calls at once and
// earns `perSecond` back. Thread-safe; keys that have been quiet long enough to be full again
// are dropped so the table stays small.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
 public:
  RateLimiter(double refillPerSecond, double most) : perSecond(refillPerSecond), burst(most) {}
  // 0 when the call may go ahead, otherwise the whole seconds to wait.
  int SecondsToWait(const std::string& key, int64_t nowMicros);

 private:
  struct Bucket {
    double tokens;
    int64_t updatedMicros;
  };
  void DropFullBuckets(int64_t nowMicros);

  const double perSecond;
  const double burst;
  std::mutex mutex;
  std::unordered_map<std::string, Bucket> buckets;
};
