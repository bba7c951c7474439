#pragma once
// GPU copies of the game's textures. A texture is uploaded the first time it is drawn and again
// when its version changes; the copy is freed by Sweep() once the texture itself is gone.
// Relies on a current GL context. Limits: RGBA8 with mipmaps; one sampler that repeats (meshes)
// and one that clamps to the edge (the interface).
#include "platform/desktop/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/rendering/texture.h"

namespace platform {

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // Whether there is a picture to draw, rather than the plain white that stands in for none.
  static bool HasPixels(const std::shared_ptr<Texture>& texture);
  // Binds the texture, or plain white for none, to the texture unit; returns its GL name.
  GLuint Bind(const std::shared_ptr<Texture>& texture, int unit, bool repeat);
  void Sweep();
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    GLuint name = 0;
    uint64_t version = 0;
  };
  static void Upload(const Texture& texture, GLuint name);

  std::unordered_map<uint64_t, Entry> entries_;
  GLuint white_ = 0;
  GLuint repeatSampler_ = 0;
  GLuint clampSampler_ = 0;
};

}  // namespace platform
