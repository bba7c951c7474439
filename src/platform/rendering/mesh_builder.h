#pragma once
// Procedural meshes: the built-in shapes and the pieces they are made of (surfaces of
// revolution, discs, flat quads). Offers the shapes with their sizes and detail as parameters;
// Build() gives the standard size of each shape (see MeshShape) at a detail that suits a phone,
// with a coarser stand-in for when it is small on screen.
// Limits: smooth normals everywhere except the box's and plane's flat faces and the caps.
#include <memory>
#include <string>
#include <vector>

#include "platform/rendering/mesh.h"

namespace platform {

class MeshBuilder {
 public:
  static std::shared_ptr<Mesh> Build(MeshShape shape);

  // The shape alone, without a stand-in: `detail` is 1 for the standard detail, less for coarser.
  static std::shared_ptr<Mesh> Build(MeshShape shape, float detail);

  static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings);
  // Along y; `height` is end to end, round ends included.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings);
  static std::shared_ptr<Mesh> Box(Vector3 size);
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
  static std::shared_ptr<Mesh> Cone(float radius, float height, int segments);
  static std::shared_ptr<Mesh> Plane(float size);
  // A ball with `spikes` stubby spikes spread evenly over it, each ending in a round knob;
  // the knobs reach `radius + spikeLength` from the centre. `segments` goes round the ball.
  static std::shared_ptr<Mesh> SpikyBall(float radius, int spikes, float spikeLength, float spikeRadius, int segments);

 private:
  // One point of a profile turned about the y axis; the normal is (outwards, up).
  struct ProfilePoint {
    float radius;
    float y;
    Vector2 normal;
    float v;
  };

  void Lathe(const std::vector<ProfilePoint>& profile, int segments, const glm::mat4& place);
  void SphereSurface(float radius, int segments, int rings, const glm::mat4& place);
  void Disc(float radius, float y, bool facingUp, int segments);
  void Quad(Vector3 center, Vector3 halfU, Vector3 halfV);
  uint32_t AddVertex(Vector3 position, Vector3 normal, Vector2 uv);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  std::shared_ptr<Mesh> Finish(std::string name);

  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace platform
