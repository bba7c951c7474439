/*
 * Keeps one GL texture for each game texture that has been drawn, plus a white one for draws
 * without a picture. Bind() creates or refreshes the copy on demand and leaves it on the unit with
 * the wanted sampler. Entries hold weak pointers, so the cache keeps no texture alive.
 */
#include "platform/desktop/gl_texture_cache.h"

namespace platform {
namespace {

GLuint MakeSampler(GLint wrap) {
  GLuint sampler = 0;
  glGenSamplers(1, &sampler);
  glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
  return sampler;
}

// Slot in the high half, generation in the low: slot 3, generation 7 gives 0x300000007. A slot
// that comes back with another generation gets an entry of its own.
uint64_t KeyOf(const Texture& texture) { return uint64_t{texture.Id().slot} << 32 | texture.Id().generation; }

}  // namespace

GlTextureCache::GlTextureCache()
    : repeatSampler_(MakeSampler(GL_REPEAT)), clampSampler_(MakeSampler(GL_CLAMP_TO_EDGE)) {
  glGenTextures(1, &white_);
  Upload(*Texture::Solid({1, 1, 1, 1}), white_);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.name);
  glDeleteTextures(1, &white_);
  glDeleteSamplers(1, &repeatSampler_);
  glDeleteSamplers(1, &clampSampler_);
}

bool GlTextureCache::HasPixels(const std::shared_ptr<Texture>& texture) {
  return texture && texture->width() > 0 && texture->height() > 0;
}

GLuint GlTextureCache::Bind(const std::shared_ptr<Texture>& texture, int unit, bool repeat) {
  // First the unit: an upload binds too, and must not replace what another unit holds.
  glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
  GLuint name = white_;
  if (HasPixels(texture)) {
    Entry& entry = entries_[KeyOf(*texture)];
    if (entry.name == 0) {
      glGenTextures(1, &entry.name);
      entry.texture = texture;
    }
    // An entry starts at version 0, so the first upload relies on the texture's version being
    // something else.
    if (entry.version != texture->version()) {
      Upload(*texture, entry.name);
      entry.version = texture->version();
    }
    name = entry.name;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  // The sampler overrides the filter and wrap settings of the texture itself, and stays on the
  // unit until another is bound.
  glBindSampler(static_cast<GLuint>(unit), repeat ? repeatSampler_ : clampSampler_);
  return name;
}

void GlTextureCache::Sweep() {
  std::erase_if(entries_, [](auto& item) {
    if (!item.second.texture.expired()) return false;
    glDeleteTextures(1, &item.second.name);
    return true;
  });
}

void GlTextureCache::Upload(const Texture& texture, GLuint name) {
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace platform
