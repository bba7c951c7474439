/*
 * Uploads a mesh's vertices and indices the first time Get sees its id and hands out the same GPU
 * copy afterwards. Entries hold only a weak pointer, so the cache does not keep a mesh alive;
 * Sweep finds the expired ones and deletes their GL objects.
 */
#include "platform/desktop/gl_mesh_cache.h"

#include <cstddef>

namespace platform {

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

// The key packs both halves of the id: slot 3, generation 2 gives 0x300000002, so another
// generation in the same slot gets its own entry. The returned reference survives later
// insertions, but not the Sweep that erases its entry.
const GlMesh& GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  Entry& entry = entries_[uint64_t{mesh->Id().slot} << 32 | mesh->Id().generation];
  // A zero vertex array marks an entry the lookup has just created.
  if (entry.gpu.vertexArray == 0) {
    entry.mesh = mesh;
    entry.gpu = Upload(*mesh);
  }
  return entry.gpu;
}

void GlMeshCache::Sweep() {
  std::erase_if(entries_, [](auto& item) {
    if (!item.second.mesh.expired()) return false;
    // Entry has no destructor that frees GL objects, so they must go before the entry is erased.
    Free(item.second.gpu);
    return true;
  });
}

GlMesh GlMeshCache::Upload(const Mesh& mesh) {
  GlMesh gpu;
  glGenVertexArrays(1, &gpu.vertexArray);
  glGenBuffers(1, &gpu.vertexBuffer);
  glGenBuffers(1, &gpu.indexBuffer);
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
               mesh.vertices().data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
               mesh.indices().data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
  // The index buffer binding is part of the vertex array, so unbinding here keeps later index
  // buffer binds from changing this mesh.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices().size());
  return gpu;
}

void GlMeshCache::Free(const GlMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace platform
