#pragma once
// One figure of a long run, sampled at even steps of game time (live objects, routines, resident
// memory), and the test that it stays bounded: the highest sample of the last third may not rise
// above 1.5 times the highest of the first third plus a margin. Highs, not means, so that the
// saw-tooth of levels starting and ending compares like with like.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SoakCurve {
 public:
  // Fewer samples than this say nothing about a trend.
  static constexpr std::size_t kFewestSamples = 6;

  SoakCurve(std::string name, int64_t margin) : name_(std::move(name)), margin_(margin) {}

  void Add(int64_t sample) { samples_.push_back(sample); }
  const std::string& name() const { return name_; }
  // Why the curve grows ("objects grew: ..."); nothing while it is bounded or too short to tell.
  std::optional<std::string> Growth() const;

 private:
  int64_t HighestOf(std::size_t begin, std::size_t end) const;

  std::string name_;
  int64_t margin_;
  std::vector<int64_t> samples_;
};
