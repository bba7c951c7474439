#pragma once
// The lit meshes: solid ones first (front to back, with depth), then see-through ones (back to
// front, blended, without writing depth). Light: wrapped Lambert from the one sun, sky and ground
// ambient by the normal's tilt, a soft highlight and a rim that lifts edges off a dark arena,
// then the material's emission added on top.
// Relies on a current GL context and the caches it is given.
#include <vector>

#include "platform/desktop/gl_frame_view.h"
#include "platform/desktop/gl_mesh_cache.h"
#include "platform/desktop/gl_shader_variants.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/rendering/render.h"

namespace platform {

class GlScenePass {
 public:
  // Which solid meshes a draw takes: all, or those marked as static scenery, or the others.
  enum class Solids { All, StillScenery, Moving };

  GlScenePass();
  // Every program the pass may draw with, one per set of material features.
  static GlShaderVariants Shaders();
  // Builds one more of the programs a draw may ask for; false when all are built.
  bool BuildAhead();

  void DrawSolid(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes, GlTextureCache& textures,
                 Solids which = Solids::All);
  // The same meshes' depth alone, exactly where DrawSolid puts it, and no colour.
  void DrawSolidDepth(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes, Solids which);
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
  // The frame's camera and light, set on each program as it is first used in a pass.
  struct Lighting {
    glm::mat4 viewProjection{1};
    Vector3 toLight{0};
    Vector3 lightColor{0};
    Vector3 sky{0};
    Vector3 ground{0};
    Vector3 camera{0};
  };
  void Prepare(const RenderQueue& queue, const GlFrameView& frame);
  GlShader& Use(unsigned features);
  // Without textures, depth only.
  void DrawItems(const std::vector<Item>& items, const GlFrameView& frame, GlMeshCache& meshes,
                 GlTextureCache* textures);
  static const std::shared_ptr<Mesh>& MeshAtSize(const MeshRenderer& renderer, const glm::mat4& model, float distance,
                                                 const GlFrameView& frame);

  GlShaderVariants shaders_;
  Lighting lighting_;
  unsigned programsLit_ = 0;  // bit per program: has this pass's lighting
  Material fallback_;
};

}  // namespace platform
