#pragma once
// The lit meshes: solid ones first (front to back, with depth), then see-through ones (back to
// front, blended, without writing depth). Light: wrapped Lambert from the one sun, sky and ground
// ambient by the normal's tilt, a soft highlight and a rim that lifts edges off a dark arena,
// then the material's emission added on top.
// Relies on a current GL context and the caches it is given.
#include <vector>

#include "platform/desktop/gl_frame_view.h"
#include "platform/desktop/gl_mesh_cache.h"
#include "platform/desktop/gl_shader.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/render.h"

namespace platform {

class GlScenePass {
 public:
  // Which solid meshes a draw takes: all, or those marked as static scenery, or the others.
  enum class Solids { All, StillScenery, Moving };

  GlScenePass();

  void DrawSolid(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes, GlTextureCache& textures,
                 Solids which = Solids::All);
  void DrawSeeThrough(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes,
                      GlTextureCache& textures);

 private:
  struct Item {
    const MeshRenderer* renderer;
    float distance;
  };
  const Material& MaterialOf(const MeshRenderer& renderer) const;
  std::vector<Item> Select(const RenderQueue& queue, const GlFrameView& frame, bool seeThrough,
                           Solids which = Solids::All) const;
  void Prepare(const RenderQueue& queue, const GlFrameView& frame);
  void DrawItems(const std::vector<Item>& items, const GlFrameView& frame, GlMeshCache& meshes,
                 GlTextureCache& textures);
  static const std::shared_ptr<Mesh>& MeshAtSize(const MeshRenderer& renderer, const glm::mat4& model, float distance,
                                                 const GlFrameView& frame);

  GlShader shader_;
  Material fallback_;
};

}  // namespace platform
