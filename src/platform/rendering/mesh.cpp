/*
 * Holds a mesh's triangles with the box around them, and hands out the built-in shapes from one
 * table that the first request for a shape fills.
 */
#include "platform/rendering/mesh.h"

#include <array>

#include "platform/rendering/mesh_builder.h"

namespace platform {

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, std::string name)
    : vertices_(std::move(vertices)), indices_(std::move(indices)), name_(std::move(name)) {
  // Without vertices the box stays at its zero defaults.
  if (vertices_.empty()) return;
  boundsMin_ = boundsMax_ = vertices_.front().position;
  for (const MeshVertex& vertex : vertices_) {
    boundsMin_ = glm::min(boundsMin_, vertex.position);
    boundsMax_ = glm::max(boundsMax_, vertex.position);
  }
}

void Mesh::SetSimpler(std::shared_ptr<Mesh> simpler, float belowPixels) {
  simpler_ = std::move(simpler);
  simplerBelowPixels_ = simpler_ ? belowPixels : 0;
}

std::shared_ptr<Mesh> Mesh::Shape(MeshShape shape) {
  // All at once, so that the table is made after the object registry it leaves at exit.
  static const std::array<std::shared_ptr<Mesh>, kMeshShapeCount> built = [] {
    std::array<std::shared_ptr<Mesh>, kMeshShapeCount> shapes;
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = MeshBuilder::Build(static_cast<MeshShape>(i));
    return shapes;
  }();
  // A value outside the enumerators throws here instead of reading past the table.
  return built.at(static_cast<std::size_t>(shape));
}

}  // namespace platform
