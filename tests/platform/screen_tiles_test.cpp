/*
 * Checks which parts of the screen are reported for redrawing when one frame is compared with the
 * one before. A frame starts with Begin, takes a box and a look value for each thing drawn, and
 * ends with Changed, which returns the regions that differ. The same ScreenTiles object must be
 * used across frames, because every call to the Frame helper is compared with the last and becomes
 * the basis for the next. The expected numbers follow from tiles 16 pixels wide and a small pad
 * around each box.
 */
#include "platform/rendering/screen_tiles.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr int kWidth = 160;  // ten by ten tiles
constexpr int kHeight = 160;

std::vector<ScreenRegion> Frame(ScreenTiles& tiles, const std::vector<std::pair<Rect, uint64_t>>& drawn,
                                uint64_t everywhere = 1) {
  tiles.Begin(kWidth, kHeight, everywhere);
  for (const auto& [box, look] : drawn) tiles.Add(box, look);
  return tiles.Changed();
}

// Regions are half-open: one with x 16 and width 32 covers 16 up to but not including 48, so
// neighbouring regions share no pixel.
bool Covers(const std::vector<ScreenRegion>& regions, Vector2 pixel) {
  for (const ScreenRegion& r : regions)
    if (pixel.x >= r.x && pixel.x < r.x + r.width && pixel.y >= r.y && pixel.y < r.y + r.height) return true;
  return false;
}

// Each box, pad included, touches two by two tiles: this one spans pixels 32 to 64 both ways, and
// the moved one 96 to 128.
const Rect kBox{{40, 40}, {56, 56}};
const Rect kMoved{{104, 104}, {120, 120}};

TEST(ScreenTilesTest, TheFirstFrameAndAnyChangeEverywhereAreAllOfTheScreen) {
  ScreenTiles tiles;
  const ScreenRegion all{0, 0, kWidth, kHeight};
  EXPECT_EQ(Frame(tiles, {{kBox, 7}}), std::vector<ScreenRegion>{all});
  EXPECT_TRUE(Frame(tiles, {{kBox, 7}}).empty()) << "nothing changed";
  EXPECT_EQ(Frame(tiles, {{kBox, 7}}, 2), std::vector<ScreenRegion>{all}) << "the view changed";
  tiles.Begin(kWidth + 16, kHeight, 2);
  EXPECT_EQ(tiles.Changed(), std::vector<ScreenRegion>{(ScreenRegion{0, 0, kWidth + 16, kHeight})});
  EXPECT_DOUBLE_EQ(tiles.ChangedShare(), 1);
  // The size and the everywhere value are the same as in the last frame and neither frame has
  // boxes, so only the forgotten history can make the screen count as changed.
  tiles.Forget();
  tiles.Begin(kWidth + 16, kHeight, 2);
  EXPECT_EQ(tiles.Changed().size(), 1u) << "forgotten";
}

// Four tiles are left and four are entered, 8 of 100, which is a share of 0.08 if the regions fit
// tightly. The limit of 0.2 leaves room for some joining, but not for one box round both places.
TEST(ScreenTilesTest, SomethingMovedRedrawsWhereItWasAndWhereItIsOnly) {
  ScreenTiles tiles;
  Frame(tiles, {{kBox, 7}});
  const auto regions = Frame(tiles, {{kMoved, 7}});
  EXPECT_TRUE(Covers(regions, kBox.center()));
  EXPECT_TRUE(Covers(regions, kMoved.center()));
  EXPECT_FALSE(Covers(regions, {150, 8}));
  EXPECT_FALSE(Covers(regions, {80, 80})) << "two bands, not one box round both";
  EXPECT_LT(tiles.ChangedShare(), 0.2);
}

TEST(ScreenTilesTest, ALookChangedInPlaceAppearingGoneOrDrawnInAnotherOrderIsSeen) {
  ScreenTiles tiles;
  Frame(tiles, {{kBox, 7}, {kBox, 8}});
  EXPECT_TRUE(Covers(Frame(tiles, {{kBox, 7}, {kBox, 9}}), kBox.center())) << "repainted";
  // The same two pairs as before, swapped: a tile must take account of the order of what lies on
  // it, since that decides what ends up on top.
  EXPECT_TRUE(Covers(Frame(tiles, {{kBox, 9}, {kBox, 7}}), kBox.center())) << "drawn the other way round";
  EXPECT_TRUE(Covers(Frame(tiles, {{kBox, 9}}), kBox.center())) << "one gone";
  EXPECT_TRUE(Covers(Frame(tiles, {{kBox, 9}, {kMoved, 3}}), kMoved.center())) << "one new";
}

TEST(ScreenTilesTest, EdgesArePaddedAndBoxesBeyondTheScreenClipped) {
  ScreenTiles tiles;
  Frame(tiles, {});
  // Ends one pixel short of a tile's edge: the smoothing beyond it reaches the next tile.
  const auto regions = Frame(tiles, {{Rect{{20, 20}, {31, 31}}, 5}});
  ASSERT_EQ(regions.size(), 1u);
  // The padded right edge passes 32 and so takes in the tile from 32 to 48, while the left edge
  // stays in the tile that starts at 16. That gives 16 to 48 both ways.
  EXPECT_EQ(regions[0], (ScreenRegion{16, 16, 32, 32}));
  const auto clipped = Frame(tiles, {{Rect{{-500, -500}, {8, 8}}, 5}});
  for (const ScreenRegion& r : clipped) EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kWidth);
}

// What a frame drawn in parts may leave out must lie wholly beyond the part, its smoothed edge too.
TEST(ScreenTilesTest, ABoxReachesARegionItOrItsPaddedEdgeOverlaps) {
  // The region runs from 16 to 48 both ways. The cases below put the pad between one and two
  // pixels: a box starting at 49 still reaches the region, one starting at 50 does not.
  const ScreenRegion region{16, 16, 32, 32};
  EXPECT_TRUE(ScreenTiles::Reaches(Rect{{20, 20}, {24, 24}}, region));     // inside
  EXPECT_TRUE(ScreenTiles::Reaches(Rect{{0, 0}, {160, 160}}, region));     // around it
  EXPECT_TRUE(ScreenTiles::Reaches(Rect{{49, 20}, {60, 24}}, region));     // one pixel right, within the pad
  EXPECT_TRUE(ScreenTiles::Reaches(Rect{{20, 2}, {24, 15}}, region));      // one pixel below
  EXPECT_FALSE(ScreenTiles::Reaches(Rect{{50, 20}, {60, 24}}, region));    // beyond the pad, right
  EXPECT_FALSE(ScreenTiles::Reaches(Rect{{20, 50}, {24, 60}}, region));    // beyond it, above
  EXPECT_FALSE(ScreenTiles::Reaches(Rect{{0, 0}, {13, 13}}, region));      // beyond it, below left
  // Minimum above maximum marks an empty box. Padding cannot turn it into a real one, as a few
  // pixels vanish next to 1e30 in a float.
  EXPECT_FALSE(ScreenTiles::Reaches(Rect{Vector2(1e30f), Vector2(-1e30f)}, region));  // nothing drawn
}

TEST(ScreenTilesTest, ManyScatteredChangesJoinIntoAFewRegions) {
  ScreenTiles tiles;
  Frame(tiles, {});
  // Five rows by four columns give 20 dots. Each stays inside its own tile even when padded, and
  // no two of these tiles touch, so the regions have to be joined across unchanged tiles to stay
  // within the limit.
  std::vector<std::pair<Rect, uint64_t>> dots;
  for (int row = 0; row < 10; row += 2)
    for (int column = 0; column < 10; column += 3)
      dots.push_back({Rect{{column * 16.0f + 6, row * 16.0f + 6}, {column * 16.0f + 9, row * 16.0f + 9}}, 1});
  Frame(tiles, {});
  tiles.Begin(kWidth, kHeight, 1);
  for (const auto& [box, look] : dots) tiles.Add(box, look);
  const auto regions = tiles.Changed();
  EXPECT_LE(regions.size(), ScreenTiles::kMostRegions);
  for (const auto& [box, look] : dots) EXPECT_TRUE(Covers(regions, box.center()));
  tiles.Begin(kWidth, kHeight, 1);
  tiles.AddEverywhere(4);
  tiles.Changed();
  EXPECT_DOUBLE_EQ(tiles.ChangedShare(), 1);
}

}  // namespace
}  // namespace platform
