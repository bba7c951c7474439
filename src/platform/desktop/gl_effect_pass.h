#pragma once
// Soft things drawn after the solid scene, depth-tested but never writing depth: the round
// shadows on the floor, the glowing trails and the particle bursts. Trails and bright bursts
// add light (they glow on a dark arena); smoke and death puffs and shadows are blended.
// Relies on a current GL context.
#include "platform/desktop/gl_frame_view.h"
#include "platform/desktop/gl_shader.h"
#include "platform/desktop/gl_sprite_batch.h"
#include "platform/rendering/render.h"

namespace platform {

class GlEffectPass {
 public:
  GlEffectPass();

  void DrawShadows(const RenderQueue& queue, const GlFrameView& frame);
  void DrawTrails(const RenderQueue& queue, const GlFrameView& frame);
  void DrawParticles(const RenderQueue& queue, const GlFrameView& frame);

 private:
  enum class Shape { Ribbon = 0, Blob = 1 };
  enum class Blend { Alpha, Additive };

  void AddTrail(const TrailRenderer& trail, const GlFrameView& frame);
  void Flush(const GlFrameView& frame, Shape shape, Blend blend);

  GlShader shader_;
  GlSpriteBatch batch_;
};

}  // namespace platform
