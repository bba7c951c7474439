#pragma once
// A fingerprint of everything a frame would show: the camera, the light, every mesh with its
// place and paint, shadows, trails, particles and each interface element with its rectangle,
// colours, picture and text. Two frames with the same fingerprint look the same, so a window can
// keep its last picture instead of drawing it again (a still menu, a paused game). What lies
// under a plain opaque picture covering the whole screen cannot show and does not count.
// Relies on RenderQueue for what is drawn; headless, no GPU. Limits: it reads what the renderer
// reads; a renderer that starts drawing a new property must add it here, or that change will
// not show on a screen that is otherwise still.
#include <cstdint>

#include "platform/objects/math.h"

namespace platform {

class Camera;
class RenderQueue;

class FrameSignature {
 public:
  // `gameTime` matters only while trails fade with it.
  static uint64_t Of(const RenderQueue& queue, const Camera* camera, Vector2 viewport, double gameTime);
  // A fingerprint of the solid meshes marked as static scenery as the camera sees them under this
  // frame's light; 0 when there are none.
  static uint64_t OfStillScenery(const RenderQueue& queue, const Camera& camera, Vector2 viewport);
};

}  // namespace platform
