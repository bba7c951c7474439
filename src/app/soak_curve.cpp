/*
 * Judges growth by comparing the peaks at both ends of a run.
 */
#include "app/soak_curve.h"

#include <algorithm>

std::optional<std::string> SoakCurve::Growth() const {
  const std::size_t count = samples_.size();
  if (count < kFewestSamples) return std::nullopt;
  // Rounds down: 8 samples give thirds of 2, and the middle 4 are ignored.
  const std::size_t third = count / 3;
  const int64_t early = HighestOf(0, third);
  const int64_t late = HighestOf(count - third, count);
  // 1.5 x early, in whole numbers: late * 2 against early * 3.
  if (late * 2 <= early * 3 + margin_ * 2) return std::nullopt;
  return name_ + " grew: highest " + std::to_string(late) + " in the last third against " + std::to_string(early) +
         " in the first";
}

int64_t SoakCurve::HighestOf(std::size_t begin, std::size_t end) const {
  return *std::max_element(samples_.begin() + static_cast<std::ptrdiff_t>(begin),
                           samples_.begin() + static_cast<std::ptrdiff_t>(end));
}
