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
#include <optional>

#include "platform/objects/math.h"
#include "platform/rendering/particle_burst.h"
#include "platform/rendering/render.h"

namespace platform {

class Camera;
class Canvas;
class GameObject;
class MeshRenderer;
class TrailRenderer;

class FrameSignature {
 public:
  // `gameTime` matters only while trails fade with it.
  static uint64_t Of(const RenderQueue& queue, const Camera* camera, Vector2 viewport, double gameTime);
  // A fingerprint of the solid meshes marked as static scenery as the camera sees them under this
  // frame's light; 0 when there are none.
  static uint64_t OfStillScenery(const RenderQueue& queue, const Camera& camera, Vector2 viewport);

  // The parts of the fingerprint one by one, for telling where on screen a frame changed.
  // What every lit pixel depends on: the camera, the light, the ambient colours.
  static uint64_t OfView(const RenderQueue& queue, const Camera* camera, Vector2 viewport);
  static uint64_t OfMesh(const MeshRenderer& renderer);
  static uint64_t OfShadow(const ShadowDisc& disc);
  static uint64_t OfTrail(const TrailRenderer& trail, double gameTime);
  static uint64_t OfParticle(const ParticleBurst& burst, const ParticleBurst::Particle& particle);
  // An interface element as its canvas shows it, `place` saying where.
  static uint64_t OfElement(const GameObject& element, const Canvas& canvas, const glm::mat4& place);

  // The last screen element that hides everything drawn before it (a plain opaque picture over
  // the whole screen): what lies beneath cannot show.
  struct Cover {
    std::size_t canvas = 0;
    std::size_t element = 0;
  };
  static std::optional<Cover> TopCover(const RenderQueue& queue, Vector2 viewport);
};

}  // namespace platform
