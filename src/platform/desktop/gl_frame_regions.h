#pragma once
// Fills the screen's tiles (screen_tiles.h) with everything a frame draws, each thing over the
// pixels it may touch: meshes by their bounds, shadow discs, trails, particles and interface
// elements with their text, as the renderer's passes place them. What every pixel depends on
// (the view, the light, a cover over the whole screen) goes everywhere.
// Relies on the interface pass for where its elements and their text land; no GL calls of its
// own beyond the text the pass renders for a label's size.
#include "platform/desktop/gl_frame_view.h"
#include "platform/rendering/screen_tiles.h"

namespace platform {

class Camera;
class GlUiPass;
class RenderQueue;

class GlFrameRegions {
 public:
  // `camera` and `frame` are null together: no camera, a cleared screen under the interface.
  static void Fill(const RenderQueue& queue, const Camera* camera, const GlFrameView* frame, Vector2 viewport,
                   GlUiPass& ui, ScreenTiles& tiles);

 private:
  static void FillScene(const RenderQueue& queue, const GlFrameView& frame, GlUiPass& ui, ScreenTiles& tiles);
};

}  // namespace platform
