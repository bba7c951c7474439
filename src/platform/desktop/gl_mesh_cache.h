#pragma once
// GPU copies of meshes: one vertex array per mesh, made the first time it is drawn and freed by
// Sweep() once the mesh is gone (the built-in shapes never go).
// Relies on a current GL context. Limits: meshes do not change after they are made.
#include "platform/desktop/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/rendering/mesh.h"

namespace platform {

struct GlMesh {
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const GlMesh& Get(const std::shared_ptr<Mesh>& mesh);
  void Sweep();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    GlMesh gpu;
  };
  static GlMesh Upload(const Mesh& mesh);
  static void Free(const GlMesh& gpu);

  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace platform
