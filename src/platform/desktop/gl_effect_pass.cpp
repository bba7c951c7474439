/*
 * Turns the queue's shadow discs, trails and particles into triangles facing or lying as needed,
 * and draws them with one shader. Each public Draw method fills the shared batch_ and then calls
 * Flush, which sets the uniforms and blend state for everything collected so far. Geometry that
 * needs another shape or blend therefore has to wait for a flush of its own.
 */
#include "platform/desktop/gl_effect_pass.h"

#include <algorithm>
#include <vector>

#include "platform/objects/transform.h"

namespace platform {
namespace {

// Positions are already in world space, so there is no model matrix. The text has no #version line
// and relies on GlShader to put one in front.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// edge is 1 on a ribbon's centre line or at a blob's centre and falls to 0 at the border. Halfway
// out it is 0.5, which gives a glow of 0.5 and, with uHotCore at 0.6, a 0.15 mix towards white.
// The clamp matters in a quad's corners, where the blob's edge drops to about -0.41. The value 0
// for uShape must stay equal to Shape::Ribbon.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uShape;
uniform float uHotCore;
out vec4 fragColor;
void main() {
  float edge = uShape == 0 ? 1.0 - abs(vUv.y * 2.0 - 1.0) : 1.0 - length(vUv * 2.0 - 1.0);
  edge = clamp(edge, 0.0, 1.0);
  float glow = edge * edge * (3.0 - 2.0 * edge);
  // Bright effects burn white in the middle, which reads as glow without any blur pass.
  vec3 color = mix(vColor.rgb, vec3(1.0), uHotCore * glow * glow);
  fragColor = vec4(color, vColor.a * glow);
}
)";

constexpr glm::vec4 kShadowColor{0.02f, 0.03f, 0.07f, 1};

// Brightness scales the colour channels only; alpha multiplies the colour's own.
glm::vec4 WithAlpha(Color color, float brightness, float alpha) {
  return {color.r * brightness, color.g * brightness, color.b * brightness, color.a * alpha};
}

}  // namespace

GlEffectPass::GlEffectPass() : shader_("effect", kVertex, kFragment) {}

void GlEffectPass::DrawShadows(const RenderQueue& queue, const GlFrameView& frame) {
  // The half axes run along x and z, so the quad lies flat instead of facing the camera.
  for (const ShadowDisc& disc : queue.ShadowDiscs())
    batch_.AddQuad(disc.center, {disc.radius, 0, 0}, {0, 0, disc.radius}, {Vector3(kShadowColor), disc.alpha});
  // Pulled towards the camera so the discs win over the floor they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  Flush(frame, Shape::Blob, Blend::Alpha);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlEffectPass::DrawTrails(const RenderQueue& queue, const GlFrameView& frame) {
  for (const TrailRenderer* trail : queue.trails) AddTrail(*trail, frame);
  Flush(frame, Shape::Ribbon, Blend::Additive);
}

void GlEffectPass::DrawParticles(const RenderQueue& queue, const GlFrameView& frame) {
  struct Puff {
    const ParticleBurst* burst;
    const ParticleBurst::Particle* particle;
    float depth;
  };
  std::vector<Puff> blended;
  for (const ParticleBurst* burst : queue.bursts)
    for (const auto& particle : burst->particles()) {
      // Added light sums to the same result in any order, so these go straight into the batch,
      // while blended puffs are kept back for sorting.
      if (burst->settings.additive) {
        float half = burst->SizeOf(particle) * 0.5f;
        batch_.AddQuad(particle.position, frame.cameraRight * half, frame.cameraUp * half,
                       WithAlpha(burst->settings.color, particle.brightness, ParticleBurst::AlphaOf(particle)));
      } else {
        // Depth is measured along the view direction, not as straight-line distance.
        blended.push_back({burst, &particle, glm::dot(particle.position - frame.cameraPosition, frame.cameraForward)});
      }
    }
  // The bright quads must be drawn before the blended ones enter the batch, because a flush has
  // one blend mode.
  Flush(frame, Shape::Blob, Blend::Additive);
  // Blended puffs cover each other: farthest first.
  std::sort(blended.begin(), blended.end(), [](const Puff& a, const Puff& b) { return a.depth > b.depth; });
  for (const Puff& puff : blended) {
    float half = puff.burst->SizeOf(*puff.particle) * 0.5f;
    batch_.AddQuad(
        puff.particle->position, frame.cameraRight * half, frame.cameraUp * half,
        WithAlpha(puff.burst->settings.color, puff.particle->brightness, ParticleBurst::AlphaOf(*puff.particle)));
  }
  Flush(frame, Shape::Blob, Blend::Alpha);
}

void GlEffectPass::AddTrail(const TrailRenderer& trail, const GlFrameView& frame) {
  // Also keeps the age division below from dividing by zero.
  if (trail.time <= 0) return;
  std::vector<TrailRenderer::Point> points(trail.points().begin(), trail.points().end());
  // The ribbon always reaches the object itself, wherever it is this frame.
  const Vector3 head = trail.transform().position();
  if (points.empty() || glm::distance(points.back().position, head) > 1e-4f) points.push_back({head, frame.gameTime});
  if (points.size() < 2) return;
  const Color color = trail.color();
  Vector3 side(0);
  uint32_t previous = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Vector3 here = points[i].position;
    // The direction runs from the previous point to the next, which smooths the bends; at either
    // end the point itself stands in for the missing neighbour.
    const Vector3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
    const Vector3 across = glm::cross(along, frame.cameraPosition - here);
    // Looking straight down the trail there is no sideways: keep the last one.
    if (glm::length(across) > 1e-6f) side = glm::normalize(across);
    // Age runs from 0 at the head to 1 at the end of the trail's time. A point born 0.2 s ago on a
    // 0.5 s trail has age 0.4, so it keeps 72% of the width and 60% of the alpha.
    const float age = std::clamp(static_cast<float>(frame.gameTime - points[i].born) / trail.time, 0.0f, 1.0f);
    const float half = trail.width * 0.5f * (1 - 0.7f * age);
    const glm::vec4 tint = WithAlpha(color, 1, 1 - age);
    const uint32_t first = batch_.AddVertex({here - side * half, {age, 0}, tint});
    batch_.AddVertex({here + side * half, {age, 1}, tint});
    // Each point adds two vertices, and two triangles join them to the pair before, so the first
    // point draws nothing yet.
    if (i > 0) {
      batch_.AddTriangle(previous, previous + 1, first + 1);
      batch_.AddTriangle(previous, first + 1, first);
    }
    previous = first;
  }
}

void GlEffectPass::Flush(const GlFrameView& frame, Shape shape, Blend blend) {
  if (batch_.Empty()) return;
  shader_.Use();
  shader_.Set("uViewProjection", frame.viewProjection);
  shader_.Set("uShape", static_cast<int>(shape));
  shader_.Set("uHotCore", blend == Blend::Additive ? 0.6f : 0.0f);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Additive keeps the full background and adds to it; Alpha lets the source cover it.
  glBlendFunc(GL_SRC_ALPHA, blend == Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  batch_.Draw();
  // Depth writes must come back on: glClear obeys this mask too, so the depth buffer would
  // otherwise not be cleared.
  glDepthMask(GL_TRUE);
}

}  // namespace platform
