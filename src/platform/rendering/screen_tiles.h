#pragma once
// Where a frame differs from the one before it, without drawing either: the screen is cut into
// square tiles, and each tile keeps a fingerprint of the looks of everything drawn over it, in
// draw order. A tile whose fingerprint changed since the last frame must be drawn again; one that
// kept it shows the same pixels. Something that moved changes the tiles it left and the ones it
// reached alike, something gone or new the tiles it covers.
// Headless, no GPU. Limits: a box given too small hides a change; boxes are padded by a couple
// of pixels for edges smoothed beyond the geometry.
#include <cstdint>
#include <vector>

#include "platform/interface/ui.h"

namespace platform {

// Whole pixels, from the bottom-left corner as GL's window coordinates count them.
struct ScreenRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ScreenRegion&) const = default;
};

class ScreenTiles {
 public:
  static constexpr int kTilePixels = 16;
  static constexpr int kPadPixels = 2;
  static constexpr std::size_t kMostRegions = 8;

  // A new frame of `width` by `height` pixels; `everywhere` fingerprints what every pixel
  // depends on (the view, the light, a cover over the whole screen).
  void Begin(int width, int height, uint64_t everywhere);
  // Something with the look `look` drawn within `box` (pixels, bottom-left origin).
  void Add(const Rect& box, uint64_t look);
  void AddEverywhere(uint64_t look);
  // Whether something drawn within `box` may touch a pixel of `region`: the box padded as Add
  // pads it. What cannot, a frame drawn in regions may leave out.
  static bool Reaches(const Rect& box, const ScreenRegion& region);
  // The parts of the screen that changed since the previous frame's tiles, as few whole-tile
  // rectangles (at most kMostRegions, clipped to the screen); all of it when the size or
  // `everywhere` changed or there was no previous frame. This frame becomes the previous one.
  std::vector<ScreenRegion> Changed();
  // The share of the screen's pixels in the regions the last Changed() gave.
  double ChangedShare() const { return changedShare_; }
  // Forgets the previous frame: the next Changed() is all of the screen.
  void Forget() { previous_.clear(); }

 private:
  struct Band {
    int firstRow, lastRow, firstColumn, lastColumn;
  };
  void Mix(std::size_t tile, uint64_t look);
  std::vector<Band> ChangedBands() const;
  std::vector<ScreenRegion> ToRegions(const std::vector<Band>& bands) const;

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  uint64_t everywhere_ = 0;
  std::vector<uint64_t> tiles_;
  std::vector<uint64_t> previous_;
  int previousWidth_ = 0;
  int previousHeight_ = 0;
  uint64_t previousEverywhere_ = 0;
  double changedShare_ = 1;
};

}  // namespace platform
