/*
 * Builds a program from the shared source when its key is first asked for and keeps it in the slot
 * of that number, where Get and BuildAhead both look; a failed build keeps its slot too, so it is
 * not tried again.
 */
#include "platform/desktop/gl_shader_variants.h"

namespace platform {

// features_ is declared before programs_, so its size is ready here: three features give 1 << 3 =
// 8 empty slots.
GlShaderVariants::GlShaderVariants(std::string name, const char* vertexSource, const char* fragmentSource,
                                   std::vector<const char*> features)
    : name_(std::move(name)),
      vertexSource_(vertexSource),
      fragmentSource_(fragmentSource),
      features_(std::move(features)),
      programs_(std::size_t{1} << features_.size()) {}

GlShader& GlShaderVariants::Get(unsigned key) {
  std::unique_ptr<GlShader>& program = programs_.at(key);
  if (!program) program = std::make_unique<GlShader>(name_ + " [" + Switched(key, "", " ") + "]", vertexSource_,
                                                     fragmentSource_, Switched(key, "#define ", "\n"));
  return *program;
}

std::optional<unsigned> GlShaderVariants::BuildAhead(const std::vector<unsigned>& keys) {
  for (unsigned key : keys)
    if (!programs_.at(key)) {
      Get(key);
      return key;
    }
  return std::nullopt;
}

std::string GlShaderVariants::Switched(unsigned key, const char* before, const char* after) const {
  std::string text;
  for (std::size_t i = 0; i < features_.size(); ++i)
    if (key & (1u << i)) text += before + std::string(features_[i]) + after;
  return text;
}

}  // namespace platform
