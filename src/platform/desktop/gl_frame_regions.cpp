/*
 * Reduces a frame to pairs of a pixel box and a 64-bit look value, which ScreenTiles collects per
 * tile. Fill first gives the tiles one value shared by the whole screen, then adds the 3D things
 * in drawing order, then the screen-space elements. World boxes go through Projected, which turns
 * eight corners into pixels; when that is impossible AddBox puts the look on the entire screen
 * instead. Boxes may be larger than what is drawn, but one that is too small would leave old
 * pixels standing.
 */
#include "platform/desktop/gl_frame_regions.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/desktop/gl_ui_pass.h"
#include "platform/objects/game_object.h"
#include "platform/objects/transform.h"
#include "platform/rendering/frame_signature.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_burst.h"
#include "platform/rendering/render.h"
#include "platform/rendering/trail_renderer.h"

namespace platform {
namespace {

// The pixels a world-space box covers; none when a corner lies behind the camera.
std::optional<Rect> Projected(const GlFrameView& frame, Vector3 min, Vector3 max) {
  // Starts inside out, so the first corner replaces both ends.
  Rect box{Vector2(1e30f), Vector2(-1e30f)};
  for (int corner = 0; corner < 8; ++corner) {
    // Each bit of the counter picks one axis: corner 5 (binary 101) is max.x, min.y, max.z.
    const Vector3 point((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    const glm::vec4 clip = frame.viewProjection * glm::vec4(point, 1);
    // Dividing by a zero or negative w would blow the point up or mirror it, and the box would
    // then miss pixels the thing really touches.
    if (clip.w <= 1e-4f) return std::nullopt;
    // From -1..1 to pixels, counted from the bottom left as GL does: 0.5 across an 800 pixel wide
    // view gives (0.5 + 1) * 0.5 * 800 = 600. Nothing is clamped here, so a box may reach past the
    // screen.
    const Vector2 pixel = (Vector2(clip) / clip.w + 1.0f) * 0.5f * frame.viewport;
    box.min = glm::min(box.min, pixel);
    box.max = glm::max(box.max, pixel);
  }
  return box;
}

// A missing box means the place is unknown, not that nothing is drawn, so it errs towards drawing
// too much.
void AddBox(ScreenTiles& tiles, const std::optional<Rect>& box, uint64_t look) {
  if (box)
    tiles.Add(*box, look);
  else
    tiles.AddEverywhere(look);
}

// The mesh's bounds in the world, with those of the simpler meshes drawn in its place far away.
std::optional<Rect> MeshBox(const MeshRenderer& renderer, const GlFrameView& frame) {
  // A default rectangle rather than nullopt, because AddBox would spread nullopt over the whole
  // screen.
  if (!renderer.mesh) return Rect{};
  Vector3 localMin = renderer.mesh->boundsMin();
  Vector3 localMax = renderer.mesh->boundsMax();
  // The scene pass may draw any mesh of this chain depending on distance, so the box has to hold
  // them all.
  for (const Mesh* simpler = renderer.mesh->simpler().get(); simpler != nullptr; simpler = simpler->simpler().get()) {
    localMin = glm::min(localMin, simpler->boundsMin());
    localMax = glm::max(localMax, simpler->boundsMax());
  }
  const glm::mat4 model = renderer.transform().LocalToWorld();
  Vector3 min(1e30f);
  Vector3 max(-1e30f);
  // Once rotated, any of the eight local corners can be the outermost on a world axis, so
  // transforming only min and max would not do.
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 local((corner & 1) ? localMax.x : localMin.x, (corner & 2) ? localMax.y : localMin.y,
                        (corner & 4) ? localMax.z : localMin.z);
    const Vector3 world(model * glm::vec4(local, 1));
    min = glm::min(min, world);
    max = glm::max(max, world);
  }
  return Projected(frame, min, max);
}

std::optional<Rect> TrailBox(const TrailRenderer& trail, const GlFrameView& frame) {
  // Starting from the object itself takes in the stretch between the last recorded point and where
  // the object is now.
  Vector3 min = trail.transform().position();
  Vector3 max = min;
  for (const TrailRenderer::Point& point : trail.points()) {
    min = glm::min(min, point.position);
    max = glm::max(max, point.position);
  }
  // Half the width on every axis covers the ribbon whichever way it is turned.
  const Vector3 half(trail.width * 0.5f);
  return Projected(frame, min - half, max + half);
}

std::optional<Rect> ParticleBox(const ParticleBurst& burst, const ParticleBurst::Particle& particle,
                                const GlFrameView& frame) {
  const float half = burst.SizeOf(particle) * 0.5f;
  // The particle is a square spanned by the camera's right and up axes; the sum of their absolute
  // parts is its farthest reach on each world axis. With half 0.5, right (0.6, 0, 0.8) and up (0,
  // 1, 0) the reach is (0.3, 0.5, 0.4).
  const Vector3 reach = glm::abs(frame.cameraRight * half) + glm::abs(frame.cameraUp * half);
  return Projected(frame, particle.position - reach, particle.position + reach);
}

}  // namespace

void GlFrameRegions::Fill(const RenderQueue& queue, const Camera* camera, const GlFrameView* frame, Vector2 viewport,
                          GlUiPass& ui, ScreenTiles& tiles) {
  const std::optional<FrameSignature::Cover> cover = FrameSignature::TopCover(queue, viewport);
  // A cover hides the scene and the elements before it; where it starts shows in every pixel.
  const GameObject* covering =
      cover ? queue.screenCanvases[cover->canvas].elements[cover->element] : nullptr;
  uint64_t everywhere = FrameSignature::OfView(queue, covering != nullptr ? nullptr : camera, viewport);
  // The + 1 keeps canvas 0, element 0 from giving zero, which would look the same as having no
  // cover. Canvas 1, element 2 gives 7922 before the multiplication spreads it over the 64 bits.
  everywhere ^= covering != nullptr ? (cover->canvas * 7919 + cover->element + 1) * 0x9e3779b97f4a7c15ull : 0;
  tiles.Begin(static_cast<int>(viewport.x), static_cast<int>(viewport.y), everywhere);
  if (covering == nullptr && frame != nullptr) FillScene(queue, *frame, ui, tiles);
  // Stays true once set: with a cover, elements visited before it are skipped, while the cover
  // itself and those after it are added. This relies on BoundScreen visiting elements in drawing
  // order.
  bool shown = covering == nullptr;
  ui.BoundScreen(queue, viewport, [&](const GameObject& element, const Canvas& canvas, const glm::mat4& place,
                                      const std::optional<Rect>& box) {
    shown = shown || &element == covering;
    if (shown) AddBox(tiles, box, FrameSignature::OfElement(element, canvas, place));
  });
}

// In the order the renderer draws them.
void GlFrameRegions::FillScene(const RenderQueue& queue, const GlFrameView& frame, GlUiPass& ui, ScreenTiles& tiles) {
  for (const MeshRenderer* renderer : queue.meshes)
    AddBox(tiles, MeshBox(*renderer, frame), FrameSignature::OfMesh(*renderer));
  for (const ShadowDisc& disc : queue.ShadowDiscs()) {
    // Discs lie flat, so the box is thin in height: radius 2 gives 4 by 0.1 by 4 units.
    const Vector3 reach(disc.radius, 0.05f, disc.radius);
    AddBox(tiles, Projected(frame, disc.center - reach, disc.center + reach), FrameSignature::OfShadow(disc));
  }
  for (const TrailRenderer* trail : queue.trails)
    if (trail->time > 0 && !trail->points().empty())
      AddBox(tiles, TrailBox(*trail, frame), FrameSignature::OfTrail(*trail, frame.gameTime));
  for (const ParticleBurst* burst : queue.bursts)
    for (const ParticleBurst::Particle& particle : burst->particles())
      AddBox(tiles, ParticleBox(*burst, particle, frame), FrameSignature::OfParticle(*burst, particle));
  ui.BoundWorld(queue, frame, [&](const GameObject& element, const Canvas& canvas, const glm::mat4& place,
                                  const std::optional<Rect>& box) {
    AddBox(tiles, box, FrameSignature::OfElement(element, canvas, place));
  });
}

}  // namespace platform
