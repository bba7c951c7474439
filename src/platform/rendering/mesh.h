#pragma once
// Meshes: triangle lists with normals and texture coordinates, shared by every renderer that
// shows them. The built-in shapes are made once on first use and live for the program.
// A mesh may name a coarser stand-in that the renderer draws while the mesh covers only a few
// pixels on screen: a phone's GPU, and a software one, pay for every triangle however small.
// Relies on: mesh_builder.h for the shapes. Limits: the triangles never change once made (the
// GPU copy is made once per mesh); 32-bit indices; triangles wind counter-clockwise seen from
// outside.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/math.h"
#include "platform/objects/object.h"

namespace platform {

struct MeshVertex {
  Vector3 position;
  Vector3 normal;  // unit length
  Vector2 uv;      // v goes up
};

// Sizes follow the common conventions: sphere and box of size 1, capsule and cylinder 2 tall
// and 1 across, cone 1 tall, plane 10 x 10 facing up; all centred on the origin except the
// plane, which lies in y = 0, and the cone, whose base lies in y = 0.
enum class MeshShape { Sphere, Capsule, Box, Cylinder, Cone, Plane, SpikyBall };
inline constexpr std::size_t kMeshShapeCount = 7;

class Mesh : public Object {
 public:
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, std::string name = {});
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  static std::shared_ptr<Mesh> Shape(MeshShape shape);

  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::string& name() const { return name_; }
  // The box around every vertex, in the mesh's own space.
  Vector3 boundsMin() const { return boundsMin_; }
  Vector3 boundsMax() const { return boundsMax_; }

  // Drawn instead of this mesh while this one is less than `belowPixels` across on screen.
  void SetSimpler(std::shared_ptr<Mesh> simpler, float belowPixels);
  const std::shared_ptr<Mesh>& simpler() const { return simpler_; }
  float simplerBelowPixels() const { return simplerBelowPixels_; }

 private:
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::string name_;
  Vector3 boundsMin_{0, 0, 0};
  Vector3 boundsMax_{0, 0, 0};
  std::shared_ptr<Mesh> simpler_;
  float simplerBelowPixels_ = 0;
};

}  // namespace platform
