/*
 * Gathers vertices and indices in two CPU vectors; Draw uploads both, draws them as one indexed
 * triangle list and clears them. Indices from AddVertex hold only until a Draw empties the batch,
 * as numbering then starts again at 0.
 */
#include "platform/desktop/gl_sprite_batch.h"

#include <cstddef>

namespace platform {

GlSpriteBatch::GlSpriteBatch() {
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array remembers this index buffer, so Draw need not bind it again. The vertex
  // buffer is remembered by each glVertexAttribPointer call instead, so it must be bound before
  // those.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
}

GlSpriteBatch::~GlSpriteBatch() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
}

uint32_t GlSpriteBatch::AddVertex(const SpriteVertex& vertex) {
  vertices_.push_back(vertex);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void GlSpriteBatch::AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

void GlSpriteBatch::AddQuad(Vector3 center, Vector3 halfA, Vector3 halfB, glm::vec4 color) {
  uint32_t first = AddVertex({center - halfA - halfB, {0, 0}, color});
  AddVertex({center + halfA - halfB, {1, 0}, color});
  AddVertex({center + halfA + halfB, {1, 1}, color});
  AddVertex({center - halfA + halfB, {0, 1}, color});
  // The two triangles share the diagonal from the first corner to the third and wind the same way:
  // with first at 4 they are 4, 5, 6 and 4, 6, 7.
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

void GlSpriteBatch::Draw() {
  // Vertices without triangles stay in the batch, so their indices remain good.
  if (indices_.empty()) return;
  glBindVertexArray(vertexArray_);
  // A fresh store each time, so the driver never waits for the last frame's draw.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  vertices_.clear();
  indices_.clear();
}

}  // namespace platform
