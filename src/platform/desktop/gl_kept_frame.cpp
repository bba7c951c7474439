/*
 * Compares what this frame shows with the last one through the tiles, binds the kept picture and
 * answers with the regions to redraw; End must follow once they are drawn.
 */
#include "platform/desktop/gl_kept_frame.h"

namespace platform {

std::optional<std::vector<ScreenRegion>> GlKeptFrame::Begin(GLuint window, int width, int height,
                                                           const std::function<void(ScreenTiles&)>& fill) {
  drawnShare_ = 1;
  if (!WindowTakesCopies(window)) return std::nullopt;
  fill(tiles_);
  std::vector<ScreenRegion> regions = tiles_.Changed();
  if (!kept_.Bind(width, height)) {
    // Makes WindowTakesCopies refuse from now on, so later frames go straight to the window
    // without trying again.
    usable_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, window);
    return std::nullopt;
  }
  drawnShare_ = tiles_.ChangedShare();
  if (!changesOnly_ || drawnShare_ > kMostChanged) {
    // One region over everything: a whole frame, yet still drawn through the kept picture.
    regions = {{0, 0, width, height}};
    drawnShare_ = 1;
  }
  return regions;
}

void GlKeptFrame::End(GLuint window) { kept_.CopyTo(window); }

void GlKeptFrame::DrawChangesOnly(bool on) { changesOnly_ = on; }

// A multisampled window would lose its smooth edges through a copy: found out once.
bool GlKeptFrame::WindowTakesCopies(GLuint window) {
  if (windowChecked_ || !usable_) return usable_;
  windowChecked_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  usable_ = sampleBuffers == 0;
  return usable_;
}

}  // namespace platform
