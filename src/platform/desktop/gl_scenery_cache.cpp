#include "platform/desktop/gl_scenery_cache.h"

namespace platform {

bool GlSceneryCache::Restore(uint64_t key, GLuint window, int width, int height,
                             const std::function<void()>& drawStill) {
  if (!usable_ || key == 0 || !WindowTakesCopies(window)) return false;
  if (key != keptKey_) {
    const bool settled = key == seenKey_;
    seenKey_ = key;
    // Redrawing every frame would cost more than not keeping anything.
    if (!settled) return false;
    if (!kept_.Bind(width, height)) {
      usable_ = false;
      glBindFramebuffer(GL_FRAMEBUFFER, window);
      return false;
    }
    drawStill();
    keptKey_ = key;
  }
  return CopyChecked(window);
}

// A multisampled window would lose its smooth edges on a copy: found out before anything is kept.
bool GlSceneryCache::WindowTakesCopies(GLuint window) {
  if (windowChecked_) return usable_;
  windowChecked_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  usable_ = sampleBuffers == 0;
  return usable_;
}

// Whether the window takes the copy at all shows only in the driver's error flag. Asking is a
// wait on some drivers (a browser's), so it is asked once.
bool GlSceneryCache::CopyChecked(GLuint window) {
  if (copyChecked_) {
    ClearDepthThenCopy(window);
    return true;
  }
  copyChecked_ = true;
  while (glGetError() != GL_NO_ERROR) {
  }
  ClearDepthThenCopy(window);
  usable_ = glGetError() == GL_NO_ERROR;
  return usable_;
}

// A browser that keeps no back buffer clears its canvas at the first clear or draw of a frame, and
// a copy is neither: the copy would be wiped by the next draw. Clearing the depth first (it is laid
// again anyway) starts the browser's frame before the copy lands.
void GlSceneryCache::ClearDepthThenCopy(GLuint window) {
  glBindFramebuffer(GL_FRAMEBUFFER, window);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  kept_.CopyTo(window);
}

}  // namespace platform
