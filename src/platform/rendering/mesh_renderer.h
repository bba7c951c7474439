#pragma once
// Draws a mesh with a material at its object's place. Renderers copied from a template share
// the template's mesh and material; InstanceMaterial() gives one renderer a material of its own
// (a virus that flashes while the others do not).
// Relies on: the renderer, which draws every live, active, enabled one each frame.
// Limits: no material draws plain white.
#include <memory>

#include "platform/objects/component.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshShape shape = MeshShape::Sphere, std::shared_ptr<Material> sharedMaterial = nullptr)
      : mesh(Mesh::Shape(shape)), material(std::move(sharedMaterial)) {}
  MeshRenderer(const MeshRenderer& other)
      : Component(other),
        mesh(other.mesh),
        material(other.material),
        castShadow(other.castShadow),
        receiveShadows(other.receiveShadows),
        staticScenery(other.staticScenery) {}

  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> material;
  // A soft round shadow on the floor beneath the object.
  bool castShadow = true;
  // The object is floor: shadows of objects above it fall on its top.
  bool receiveShadows = false;
  // Set on what never moves or changes (floor, walls, props): a renderer may draw it once and
  // keep the picture. Only a hint: were it to change after all, the kept picture is drawn again.
  bool staticScenery = false;

  // The first call copies the shared material for this renderer alone; later calls return it.
  Material& InstanceMaterial();

 private:
  std::shared_ptr<Material> instance_;  // set by InstanceMaterial(); never copied
};

}  // namespace platform
