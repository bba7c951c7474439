#pragma once
// The small pieces the builders make their models of: a material that glows in its own colour,
// and a child object showing a mesh at a place inside its parent.
#include <memory>
#include <string>

#include "platform/objects/math.h"
#include "platform/rendering/mesh.h"

namespace platform {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace platform

namespace scene_parts {

// `glow` times the colour itself is added as emission, so a part keeps its colour in the shade.
std::shared_ptr<platform::Material> Paint(platform::Color color, float glow = 0);

platform::MeshRenderer& Part(platform::GameObject& parent, const std::string& name, std::shared_ptr<platform::Mesh> mesh,
                             std::shared_ptr<platform::Material> paint, platform::Vector3 position,
                             platform::Vector3 scale, platform::Vector3 euler = {0, 0, 0});
platform::MeshRenderer& Part(platform::GameObject& parent, const std::string& name, platform::MeshShape shape,
                             std::shared_ptr<platform::Material> paint, platform::Vector3 position,
                             platform::Vector3 scale, platform::Vector3 euler = {0, 0, 0});

}  // namespace scene_parts
