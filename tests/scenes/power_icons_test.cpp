/*
 * Samples one pixel near the top edge of each badge picture to check that the two hazards, and no
 * other power, show an opaque red frame there.
 */
#include <gtest/gtest.h>

#include <string>

#include "scenes/power_icons.h"

namespace {

// The top-centre pixel of a badge picture, where a hazard's warning frame runs.
struct Rim {
  int red, green, alpha;
};
Rim TopCentre(const platform::Texture& icon) {
  // Third row, middle column, four bytes a pixel: a picture 64 wide gives (128 + 32) * 4 = 640,
  // with alpha at 643.
  const std::size_t at = static_cast<std::size_t>((2 * icon.width() + icon.width() / 2) * 4);
  return {icon.pixels()[at], icon.pixels()[at + 1], icon.pixels()[at + 3]};
}

TEST(PowerIconsTest, OnlyTheHazardsWearARedWarningFrame) {
  const auto icons = power_icons::BadgeIcons();
  for (const auto& [power, icon] : icons) {
    const bool hazard = power == "Toxic" || power == "SpeedSlow";
    const Rim rim = TopCentre(*icon);
    if (hazard) {
      EXPECT_GT(rim.red, 200) << power;
      EXPECT_LT(rim.green, 80) << power;
      EXPECT_GT(rim.alpha, 200) << power;
    } else {
      EXPECT_FALSE(rim.red > 200 && rim.green < 80 && rim.alpha > 200) << power << " looks like a hazard";
    }
  }
  EXPECT_EQ(icons.size(), 6u);
}

}  // namespace
