/*
 * Keeps a surface's colours and textures in two maps keyed by property name; lookups never add an
 * entry, so reading an unset colour leaves HasColor() false, and setting a null texture removes
 * its entry instead of storing a null.
 */
#include "platform/rendering/material.h"

namespace platform {

Material::Material(Color baseColor, std::string name) : name_(std::move(name)) { colors_[kColor] = baseColor; }

Color Material::GetColor(const std::string& property) const {
  auto found = colors_.find(property);
  return found == colors_.end() ? Color{0, 0, 0, 0} : found->second;
}

void Material::SetColor(const std::string& property, Color value) { colors_[property] = value; }

std::shared_ptr<Texture> Material::GetTexture(const std::string& property) const {
  auto found = textures_.find(property);
  return found == textures_.end() ? nullptr : found->second;
}

void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
  if (texture)
    textures_[property] = std::move(texture);
  else
    textures_.erase(property);
}

}  // namespace platform
