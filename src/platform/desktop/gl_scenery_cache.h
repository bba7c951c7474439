#pragma once
// The still part of the 3D scene (meshes marked as static scenery: floor, walls, props) drawn
// once and kept. A frame starts from a copy of its colour, and the caller lays the same meshes'
// depth again (far cheaper than shading them; a copy of depth costs as much as one of colour on
// a software renderer) and draws only what moves: the floor alone was most of a frame. The key
// (FrameSignature::OfStillScenery) says when the kept picture is stale; while it changes from
// frame to frame (the camera panning) nothing is kept, and the frame after it settles keeps it.
// Relies on a current GL context. Limits: a multisampled window, or one the driver cannot copy
// onto, is found out on the first copy; from then on nothing is kept.
#include <cstdint>
#include <functional>

#include "platform/desktop/gl_framebuffer.h"

namespace platform {

class GlSceneryCache {
 public:
  // Clears the depth of `window` (`width` by `height`, bound for drawing afterwards) and fills
  // its colour with the kept still scenery for `key`, first redrawing it through `drawStill` into the kept picture (bound,
  // sized, not yet cleared) when it is stale and the key has settled. False when nothing is
  // kept this frame: the caller draws everything itself.
  bool Restore(uint64_t key, GLuint window, int width, int height, const std::function<void()>& drawStill);
  // False once the window has been found to take no copy: nothing will be kept again.
  bool Usable() const { return usable_; }

 private:
  bool WindowTakesCopies(GLuint window);
  bool CopyChecked(GLuint window);
  void ClearDepthThenCopy(GLuint window);

  GlFramebuffer kept_;
  uint64_t keptKey_ = 0;  // of what kept_ shows; 0 for nothing
  uint64_t seenKey_ = 0;  // the last frame's
  bool windowChecked_ = false;
  bool copyChecked_ = false;
  bool usable_ = true;
};

}  // namespace platform
