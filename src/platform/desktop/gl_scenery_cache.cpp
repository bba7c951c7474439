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
    kept_.CopyTo(window);
    return true;
  }
  copyChecked_ = true;
  while (glGetError() != GL_NO_ERROR) {
  }
  kept_.CopyTo(window);
  usable_ = glGetError() == GL_NO_ERROR;
  return usable_;
}

}  // namespace platform
