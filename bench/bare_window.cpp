// The yardstick for the game's start-up and memory: a bare SDL window with an OpenGL 3.3 core
// context, the same size and pacing as the game's, that clears and presents frames and nothing
// else. Prints "first frame" once the first one is presented and, with --renderer, the GL
// renderer string first. Usage: bare_window [--frames N] [--renderer]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kWidth = 540;  // the game's default window
constexpr int kHeight = 960;
constexpr Uint32 kFrameMillis = 16;  // about the game's 60 fps cap

// GL entry points fetched through SDL, so the yardstick links nothing but SDL.
constexpr unsigned kColorBufferBit = 0x00004000;
constexpr unsigned kRenderer = 0x1F01;
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using GetStringFn = const unsigned char* (*)(unsigned);

template <class Fn>
Fn GlFunction(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

struct Arguments {
  int frames = 1;
  bool renderer = false;
};

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      arguments.frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--renderer") == 0) {
      arguments.renderer = true;
    }
  }
  return arguments;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments arguments = Parse(argc, argv);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  // The game's framebuffer: depth and 4x multisampling, without them where they are refused.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 4);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL);
  if (window == nullptr) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                              SDL_WINDOW_OPENGL);
  }
  SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
  if (context == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const auto clearColor = GlFunction<ClearColorFn>("glClearColor");
  const auto clear = GlFunction<ClearFn>("glClear");
  if (arguments.renderer) {
    const auto getString = GlFunction<GetStringFn>("glGetString");
    std::printf("renderer %s\n", reinterpret_cast<const char*>(getString(kRenderer)));
  }
  for (int frame = 1; frame <= arguments.frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    clearColor(0.2f, 0.3f, 0.5f, 1.0f);
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
    if (frame == 1) {
      std::puts("first frame");
      std::fflush(stdout);
    }
    if (frame < arguments.frames) SDL_Delay(kFrameMillis);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
