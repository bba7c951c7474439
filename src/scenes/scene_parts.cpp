/*
 * Paint makes a material and Part hangs a child with a mesh renderer under a parent, returning
 * that renderer so the caller can adjust it further.
 */
#include "scenes/scene_parts.h"

#include "platform/objects/game_object.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"

namespace scene_parts {

std::shared_ptr<platform::Material> Paint(platform::Color color, float glow) {
  auto material = std::make_shared<platform::Material>(color);
  // A glow of 0 gives black emission, which adds nothing; a glow of 0.5 turns a channel of 0.8
  // into 0.4.
  material->SetColor(platform::Material::kEmissionColor, {color.r * glow, color.g * glow, color.b * glow, 1});
  return material;
}

platform::MeshRenderer& Part(platform::GameObject& parent, const std::string& name, std::shared_ptr<platform::Mesh> mesh,
                             std::shared_ptr<platform::Material> paint, platform::Vector3 position,
                             platform::Vector3 scale, platform::Vector3 euler) {
  auto& part = parent.CreateChild(name);
  // Position, scale and angles are local, so the part follows its parent.
  part.transform().localPosition = position;
  part.transform().localScale = scale;
  part.transform().SetLocalEulerAngles(euler);
  auto& renderer = part.AddComponent<platform::MeshRenderer>();
  renderer.mesh = std::move(mesh);
  // The material is shared, not cloned: parts given the same paint all change when it is edited.
  renderer.material = std::move(paint);
  return renderer;
}

platform::MeshRenderer& Part(platform::GameObject& parent, const std::string& name, platform::MeshShape shape,
                             std::shared_ptr<platform::Material> paint, platform::Vector3 position,
                             platform::Vector3 scale, platform::Vector3 euler) {
  // Forwards to the overload above so both kinds of part are set up alike.
  return Part(parent, name, platform::Mesh::Shape(shape), std::move(paint), position, scale, euler);
}

}  // namespace scene_parts
