#pragma once
// One GLSL source built as several programs, each with its own set of feature switches
// #defined. llvmpipe runs both sides of every branch, so a draw that needs less than everything
// uses a program that has only what it needs. A program is built the first time it is asked for,
// or ahead of that in a frame with time to spare.
// Relies on a current GL context. Limits: n features make 2^n possible programs, so a handful at
// most; a key beyond them throws std::out_of_range.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/gl_shader.h"

namespace platform {

class GlShaderVariants {
 public:
  // Feature i is switched on by bit i of a program's key.
  GlShaderVariants(std::string name, const char* vertexSource, const char* fragmentSource,
                   std::vector<const char*> features);

  GlShader& Get(unsigned key);
  unsigned Count() const { return static_cast<unsigned>(programs_.size()); }
  bool Built(unsigned key) const { return programs_.at(key) != nullptr; }
  // Builds the first of `keys` not built yet, ahead of the draw that will ask for it, and says
  // which; nothing when each was built already.
  std::optional<unsigned> BuildAhead(const std::vector<unsigned>& keys);

 private:
  // The names of the features the key switches on, each between `before` and `after`.
  std::string Switched(unsigned key, const char* before, const char* after) const;

  std::string name_;
  const char* vertexSource_;
  const char* fragmentSource_;
  std::vector<const char*> features_;
  std::vector<std::unique_ptr<GlShader>> programs_;
};

}  // namespace platform
