#pragma once
// The last frame kept in a picture of its own, so that the next one draws only where it differs:
// the caller draws into the kept picture inside each changed region (scissored), and the whole
// of it then goes onto the window. The window's own back buffer cannot be the keeper: after a
// swap its pixels are undefined (a browser's canvas clears them). Frames drawn whole go through
// the kept picture too: Mesa rasterizes its own pictures upside down from a window's, and the
// last bit of a colour would differ between the two.
// Relies on a current GL context. Limits: a multisampled window, or one the driver cannot copy
// onto, is drawn whole every frame, as is a frame where most of the screen changed; so is every
// frame in the browser build, whose canvas the page presents on its own terms.
#include <functional>
#include <optional>
#include <vector>

#include "platform/desktop/gl_framebuffer.h"
#include "platform/rendering/screen_tiles.h"

namespace platform {

class GlKeptFrame {
 public:
  // Beyond this share of the screen one whole frame costs less than its regions.
  static constexpr double kMostChanged = 0.5;

  // The regions of `window` (`width` by `height`) to draw this frame, the kept picture bound
  // for drawing, `fill` having told the tiles what this frame shows; nullopt when the frame is
  // to be drawn whole straight onto the window.
  std::optional<std::vector<ScreenRegion>> Begin(GLuint window, int width, int height,
                                                 const std::function<void(ScreenTiles&)>& fill);
  // The kept picture onto `window`, left bound for drawing.
  void End(GLuint window);
  // Off: every frame is drawn whole, still through the kept picture.
  void DrawChangesOnly(bool on);
  // The share of the window the last Begin asked to draw.
  double DrawnShare() const { return drawnShare_; }

 private:
  bool WindowTakesCopies(GLuint window);

  GlFramebuffer kept_;
  ScreenTiles tiles_;
  bool changesOnly_ = true;
  bool windowChecked_ = false;
#ifdef __EMSCRIPTEN__
  bool usable_ = false;
#else
  bool usable_ = true;
#endif
  double drawnShare_ = 1;
};

}  // namespace platform
