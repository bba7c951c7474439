/*
 * Finds which parts of the screen changed by comparing per-tile fingerprints with those of the
 * previous frame. A frame starts with Begin, mixes in looks through Add and AddEverywhere in draw
 * order, and ends with Changed, which turns differing tiles into row bands, then into pixel
 * regions, and stores the tiles for the next comparison.
 */
#include "platform/rendering/screen_tiles.h"

#include <algorithm>
#include <cmath>

namespace platform {

void ScreenTiles::Begin(int width, int height, uint64_t everywhere) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  // Rounds up so that a partial tile at the edge counts: 100 pixels need 7 columns, the last only
  // 4 pixels wide.
  columns_ = (width_ + kTilePixels - 1) / kTilePixels;
  rows_ = (height_ + kTilePixels - 1) / kTilePixels;
  everywhere_ = everywhere;
  tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

// Order matters: the same two looks drawn the other way round over a tile show differently.
void ScreenTiles::Mix(std::size_t tile, uint64_t look) {
  // The tile's old value goes in before the scrambling, so the result depends on the whole chain
  // of looks. Each step is reversible: from the same old value, two different looks give different
  // results.
  uint64_t value = (tiles_[tile] ^ look) + 0x9e3779b97f4a7c15ull;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
  tiles_[tile] = value ^ (value >> 31);
}

void ScreenTiles::Add(const Rect& box, uint64_t look) {
  // The test is negated because comparisons with NaN are false; a box of zero size still passes.
  if (!(box.min.x <= box.max.x && box.min.y <= box.max.y)) return;  // empty, or not a number
  // Floor matters below zero: a box ending at x = -10 is padded to -8 and lands in tile -1, so its
  // column loop never runs. Plain truncation would give tile 0.
  const auto tileOf = [](float pixel) { return static_cast<int>(std::floor(pixel / kTilePixels)); };
  const float pad = kPadPixels;
  // Edges are clamped to just outside the screen before the cast, so a box overhanging it widely
  // still gives small tile numbers. A box from 20 to 30 pads to 18 and 32 and marks columns 1 and
  // 2.
  const int firstColumn = std::max(0, tileOf(std::max(box.min.x - pad, -1.0f)));
  const int lastColumn = std::min(columns_ - 1, tileOf(std::min(box.max.x + pad, static_cast<float>(width_))));
  const int firstRow = std::max(0, tileOf(std::max(box.min.y - pad, -1.0f)));
  const int lastRow = std::min(rows_ - 1, tileOf(std::min(box.max.y + pad, static_cast<float>(height_))));
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      Mix(static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column), look);
}

bool ScreenTiles::Reaches(const Rect& box, const ScreenRegion& region) {
  const float pad = kPadPixels;
  // Strict comparisons: a padded box that merely meets the region's edge does not reach it.
  return box.min.x - pad < static_cast<float>(region.x + region.width) && box.max.x + pad > static_cast<float>(region.x) &&
         box.min.y - pad < static_cast<float>(region.y + region.height) && box.max.y + pad > static_cast<float>(region.y);
}

void ScreenTiles::AddEverywhere(uint64_t look) {
  for (std::size_t tile = 0; tile < tiles_.size(); ++tile) Mix(tile, look);
}

// Changed rows next to each other make one band as wide as all of them.
std::vector<ScreenTiles::Band> ScreenTiles::ChangedBands() const {
  std::vector<Band> bands;
  bool inBand = false;
  for (int row = 0; row < rows_; ++row) {
    // These starting values mean no change in this row; last stays at -1 until a tile differs.
    // Changed has already made sure that previous_ is as long as tiles_.
    int first = columns_;
    int last = -1;
    for (int column = 0; column < columns_; ++column) {
      const std::size_t tile = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
      if (tiles_[tile] == previous_[tile]) continue;
      first = std::min(first, column);
      last = column;
    }
    if (last < 0) {
      inBand = false;
      continue;
    }
    if (inBand) {
      Band& band = bands.back();
      band.lastRow = row;
      band.firstColumn = std::min(band.firstColumn, first);
      band.lastColumn = std::max(band.lastColumn, last);
    } else {
      bands.push_back({row, row, first, last});
      inBand = true;
    }
  }
  // Too many draws of the frame cost more than a few rows drawn twice: the nearest bands join.
  while (bands.size() > kMostRegions) {
    // The pair with the fewest rows between them is joined, the first one on a tie. The joined
    // band also covers the rows between, so bands stay in order and never overlap.
    std::size_t nearest = 0;
    for (std::size_t i = 1; i + 1 < bands.size(); ++i)
      if (bands[i + 1].firstRow - bands[i].lastRow < bands[nearest + 1].firstRow - bands[nearest].lastRow) nearest = i;
    Band& band = bands[nearest];
    const Band& next = bands[nearest + 1];
    band = {band.firstRow, next.lastRow, std::min(band.firstColumn, next.firstColumn),
            std::max(band.lastColumn, next.lastColumn)};
    // Both references are stale after the erase, so the merged band is written first.
    bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(nearest) + 1);
  }
  return bands;
}

std::vector<ScreenRegion> ScreenTiles::ToRegions(const std::vector<Band>& bands) const {
  std::vector<ScreenRegion> regions;
  for (const Band& band : bands) {
    const int x = band.firstColumn * kTilePixels;
    const int y = band.firstRow * kTilePixels;
    // Clipped to the screen: on a 100 pixel width, columns 5 to 6 start at 80 and end at 100
    // instead of 112, giving width 20.
    regions.push_back({x, y, std::min(width_, (band.lastColumn + 1) * kTilePixels) - x,
                       std::min(height_, (band.lastRow + 1) * kTilePixels) - y});
  }
  return regions;
}

std::vector<ScreenRegion> ScreenTiles::Changed() {
  // Tile counts alone are not enough: widths of 100 and 110 both make 7 columns. The size check
  // also catches a first frame or one after Forget.
  const bool comparable = previous_.size() == tiles_.size() && previousWidth_ == width_ &&
                          previousHeight_ == height_ && previousEverywhere_ == everywhere_;
  std::vector<ScreenRegion> regions;
  if (!comparable) {
    if (width_ > 0 && height_ > 0) regions.push_back({0, 0, width_, height_});
  } else {
    regions = ToRegions(ChangedBands());
  }
  double pixels = 0;
  for (const ScreenRegion& region : regions) pixels += static_cast<double>(region.width) * region.height;
  changedShare_ = width_ > 0 && height_ > 0 ? pixels / (static_cast<double>(width_) * height_) : 1;
  // Stored even when nothing was comparable, so the next frame has something to compare with.
  previous_ = tiles_;
  previousWidth_ = width_;
  previousHeight_ = height_;
  previousEverywhere_ = everywhere_;
  return regions;
}

}  // namespace platform
