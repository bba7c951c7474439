#pragma once
// GLSL programs. Sources are written in the subset that GLSL ES 3.00 shares with desktop GLSL
// 3.30, and the version line is added in one place, after the context: the same sources build
// for a desktop GL 3.3 core context and a GLES 3.0 one.
// Relies on a current GL context. Limits: a program that fails to build is logged and draws
// nothing; uniform locations are cached by name.
// `defines` (whole #define lines) go between the version line and the sources.
#include "platform/desktop/gl_api.h"

#include <string>
#include <unordered_map>

#include "platform/objects/math.h"

namespace platform {

class GlShader {
 public:
  GlShader(const std::string& name, const char* vertexSource, const char* fragmentSource,
           const std::string& defines = {});
  ~GlShader();
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;

  // Lets the driver drop what it keeps for compiling, if a program was built since it last did.
  static void ReleaseCompiler();

  void Use() const { glUseProgram(program_); }
  bool Valid() const { return program_ != 0; }

  void Set(const char* uniform, int value);
  void Set(const char* uniform, float value);
  void Set(const char* uniform, Vector2 value);
  void Set(const char* uniform, Vector3 value);
  void Set(const char* uniform, glm::vec4 value);
  void Set(const char* uniform, Color value);
  void Set(const char* uniform, const glm::mat3& value);
  void Set(const char* uniform, const glm::mat4& value);

 private:
  GLint Location(const char* uniform);

  GLuint program_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform
