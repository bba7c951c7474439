#pragma once
// A batch of coloured, textured triangles built on the CPU each frame and drawn in one call:
// trails, particles and shadow discs.
// Relies on a current GL context. Limits: the vertex layout is fixed (position, uv, colour).
#include "platform/desktop/gl_api.h"

#include <cstdint>
#include <vector>

#include "platform/objects/math.h"

namespace platform {

struct SpriteVertex {
  Vector3 position;
  Vector2 uv;
  glm::vec4 color;
};

class GlSpriteBatch {
 public:
  GlSpriteBatch();
  ~GlSpriteBatch();
  GlSpriteBatch(const GlSpriteBatch&) = delete;
  GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

  uint32_t AddVertex(const SpriteVertex& vertex);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // A flat quad around the centre with uv (0,0) at centre - a - b and (1,1) at centre + a + b.
  void AddQuad(Vector3 center, Vector3 halfA, Vector3 halfB, glm::vec4 color);
  bool Empty() const { return indices_.empty(); }
  // Draws with whatever program and blending are set, then empties the batch.
  void Draw();

 private:
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::vector<SpriteVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform
