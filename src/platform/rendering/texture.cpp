/*
 * Keeps a texture's pixel buffer at exactly four bytes per pixel of its size, and bumps a version
 * when the pixels are replaced.
 */
#include "platform/rendering/texture.h"

#include <algorithm>

#include "platform/objects/log.h"

namespace platform {
namespace {

// The pixel count the size asks for; the caller's buffer is made to match it.
std::size_t ByteCount(int width, int height) {
  // Widened before multiplying, so large sizes do not overflow int; a negative side counts as 0.
  return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

std::vector<uint8_t> Fitted(std::vector<uint8_t> rgba, int width, int height, const std::string& name) {
  if (rgba.size() != ByteCount(width, height)) {
    Log::Error("texture " + name + ": pixel data does not match its size; padded or cut to fit");
    // Missing bytes become 0: a 2 by 2 texture given 12 bytes gets a transparent black last pixel.
    rgba.resize(ByteCount(width, height));
  }
  return rgba;
}

}  // namespace

// rgba_ is declared before name_, so Fitted reads the name before it is moved away.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(Fitted(std::move(rgba), width, height, name)),
      name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::Solid(Color color, std::string name) {
  // Adding 0.5 rounds to nearest: 0.5 becomes 128.
  auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return std::make_shared<Texture>(
      1, 1, std::vector<uint8_t>{channel(color.r), channel(color.g), channel(color.b), channel(color.a)},
      std::move(name));
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
  rgba_ = Fitted(std::move(rgba), width_, height_, name_);
  ++version_;
}

}  // namespace platform
