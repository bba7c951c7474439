#pragma once
// Materials: how a mesh's surface looks, shared by every renderer that points at it (change
// one and all of them change). Offers a base colour ("_Color"), named colours such as
// "_EmissionColor" and named textures: the main texture "_MainTex" and the glow "_EmissionMap".
// The renderer lights base colour x main texture and then adds emission colour x emission map
// (a white map when there is none), so a bright emission colour glows whatever the light.
// Base colours with alpha below 1 are drawn blended, after the solid surfaces.
// Limits: unknown colours read as transparent black, unknown textures as none.
#include <map>
#include <memory>
#include <string>

#include "platform/objects/math.h"
#include "platform/rendering/texture.h"

namespace platform {

class Material {
 public:
  static inline const std::string kColor = "_Color";
  static inline const std::string kEmissionColor = "_EmissionColor";
  static inline const std::string kMainTexture = "_MainTex";
  static inline const std::string kEmissionMap = "_EmissionMap";

  explicit Material(Color baseColor = {1, 1, 1, 1}, std::string name = {});

  Color color() const { return GetColor(kColor); }
  void SetColor(Color baseColor) { SetColor(kColor, baseColor); }
  Color GetColor(const std::string& property) const;
  void SetColor(const std::string& property, Color value);
  bool HasColor(const std::string& property) const { return colors_.contains(property); }

  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTexture, std::move(texture)); }
  std::shared_ptr<Texture> GetTexture(const std::string& property) const;
  void SetTexture(const std::string& property, std::shared_ptr<Texture> texture);

  const std::string& name() const { return name_; }

 private:
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::string name_;
};

}  // namespace platform
