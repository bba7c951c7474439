#include "platform/desktop/gl_shader.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/objects/log.h"

namespace platform {
namespace {

bool builtSinceRelease = false;  // the context is the main thread's alone

// The only line that differs on a phone. Precision statements are legal in both and ignored on
// the desktop.
const char* VersionLine() { return IsDesktopGl() ? "#version 330 core\n" : "#version 300 es\n"; }
constexpr const char* kPrecision = "precision mediump float;\nprecision mediump int;\n";

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::string text(static_cast<std::size_t>(std::max(length, 1)), '\0');
  if (isProgram)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return text;
}

GLuint Compile(const std::string& name, GLenum stage, const std::string& defines, const char* body) {
  GLuint shader = glCreateShader(stage);
  const char* parts[] = {VersionLine(), kPrecision, defines.c_str(), body};
  glShaderSource(shader, 4, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  Log::Error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
             " does not compile: " + InfoLog(shader, false));
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlShader::GlShader(const std::string& name, const char* vertexSource, const char* fragmentSource,
                   const std::string& defines) {
  GLuint vertex = Compile(name, GL_VERTEX_SHADER, defines, vertexSource);
  GLuint fragment = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentSource);
  if (vertex != 0 && fragment != 0) {
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      Log::Error("shader " + name + " does not link: " + InfoLog(program_, true));
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  builtSinceRelease = true;
}

// Mesa keeps its library of built-in functions (some MiB) from one build to the next, also while
// llvmpipe compiles the programs on their first draws, and that was the peak of the game's memory.
// Building the library again costs about 4 ms, so it goes once the builds of a frame are done.
void GlShader::ReleaseCompiler() {
  if (builtSinceRelease && HasReleaseShaderCompiler()) glReleaseShaderCompiler();
  builtSinceRelease = false;
}

GlShader::~GlShader() { glDeleteProgram(program_); }

GLint GlShader::Location(const char* uniform) {
  auto found = locations_.find(uniform);
  if (found != locations_.end()) return found->second;
  GLint location = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, location);
  return location;
}

void GlShader::Set(const char* uniform, int value) { glUniform1i(Location(uniform), value); }
void GlShader::Set(const char* uniform, float value) { glUniform1f(Location(uniform), value); }
void GlShader::Set(const char* uniform, Vector2 value) { glUniform2f(Location(uniform), value.x, value.y); }
void GlShader::Set(const char* uniform, Vector3 value) { glUniform3f(Location(uniform), value.x, value.y, value.z); }
void GlShader::Set(const char* uniform, glm::vec4 value) {
  glUniform4f(Location(uniform), value.x, value.y, value.z, value.w);
}
void GlShader::Set(const char* uniform, Color value) {
  glUniform4f(Location(uniform), value.r, value.g, value.b, value.a);
}
void GlShader::Set(const char* uniform, const glm::mat3& value) {
  glUniformMatrix3fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlShader::Set(const char* uniform, const glm::mat4& value) {
  glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace platform
