#pragma once
// The OpenGL entry points the renderer uses: libepoxy's loader on the desktop (GL 3.3 core or
// GLES 3.0, whichever context is current), the browser's WebGL2 (GLES 3.0) in a web build.
// Offers: IsDesktopGl, true when the current context is desktop OpenGL rather than GLES;
// HasReleaseShaderCompiler, whether glReleaseShaderCompiler may be called.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Desktop GL only, and only enabled there; named so the shared code compiles for GLES.
#define GL_MULTISAMPLE 0x809D
#else
#include <epoxy/gl.h>
#endif

namespace platform {

inline bool IsDesktopGl() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

// Always in GLES and WebGL; on the desktop from GL 4.1 or with ARB_ES2_compatibility.
inline bool HasReleaseShaderCompiler() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
#endif
}

}  // namespace platform
