#pragma once
// Textures as the game holds them: RGBA pixels in memory, rows from the top. The renderer
// uploads a texture when it first draws it and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/math.h"
#include "platform/objects/object.h"

namespace platform {

class Texture : public Object {
 public:
  Texture(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Solid(Color color, std::string name = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  const std::string& name() const { return name_; }
  uint64_t version() const { return version_; }
  void SetPixels(std::vector<uint8_t> rgba);

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
  std::string name_;
  uint64_t version_ = 1;
};

}  // namespace platform
