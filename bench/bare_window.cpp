// The yardstick for the game's start-up, memory and screen CPU: a bare SDL window with an
// OpenGL 3.3 core context, the same size and pacing as the game's and the framebuffer the game
// opens for the same renderer and quality (the game's own choice, render_quality.h: no
// multisampling on a software renderer at automatic or low quality), that clears and presents
// frames and nothing else. Prints what it got (renderer and framebuffer) with --describe, and
// "first frame" once the first one is presented.
// Usage: bare_window [--frames N] [--describe] [--quality low|high|auto]
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/desktop/render_quality.h"

namespace {

using platform::RenderQuality;

constexpr int kWidth = 540;  // the game's default window
constexpr int kHeight = 960;
constexpr Uint32 kFrameMillis = 16;  // about the game's 60 fps cap

// GL entry points fetched through SDL, so the yardstick links nothing but SDL.
constexpr unsigned kColorBufferBit = 0x00004000;
constexpr unsigned kDepthBufferBit = 0x00000100;
constexpr unsigned kRenderer = 0x1F01;
using ClearColorFn = void (*)(float, float, float, float);
using ClearFn = void (*)(unsigned);
using FlushFn = void (*)();
using GetStringFn = const unsigned char* (*)(unsigned);

template <class Fn>
Fn GlFunction(const char* name) {
  return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

struct Arguments {
  int frames = 1;
  bool describe = false;
  RenderQuality quality = RenderQuality::Automatic;
};

bool Parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      arguments.frames = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--describe") == 0) {
      arguments.describe = true;
    } else if (std::strcmp(argv[i], "--quality") == 0 && i + 1 < argc) {
      const auto quality = platform::ParseRenderQuality(argv[++i]);
      if (!quality) return false;
      arguments.quality = *quality;
    } else {
      return false;
    }
  }
  return true;
}

struct Opened {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

// The game's request (sdl_backend.cpp): double-buffered, depth 24, stencil 8, the first sample
// count the driver grants.
Opened Open(std::initializer_list<int> sampleCounts) {
  for (int samples : sampleCounts) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window == nullptr) continue;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) return {window, context};
    SDL_DestroyWindow(window);
  }
  return {};
}

void Close(const Opened& opened) {
  SDL_GL_DeleteContext(opened.context);
  SDL_DestroyWindow(opened.window);
}

std::initializer_list<int> SampleCountsFor(RenderQuality quality) {
  static constexpr std::initializer_list<int> kSmooth = {4, 0};
  static constexpr std::initializer_list<int> kPlain = {0};
  return platform::MultisamplesFor(quality) > 0 ? kSmooth : kPlain;
}

std::string RendererName() {
  const auto* name = GlFunction<GetStringFn>("glGetString")(kRenderer);
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// As the game decides: a plain window first, a smooth one in its place where the quality is high.
Opened OpenAsTheGame(RenderQuality wanted, RenderQuality& quality) {
  quality = wanted == RenderQuality::Automatic ? RenderQuality::Low : wanted;
  Opened opened = Open(SampleCountsFor(quality));
  if (opened.window == nullptr || wanted != RenderQuality::Automatic) return opened;
  quality = platform::ResolveRenderQuality(wanted, RendererName());
  if (quality == RenderQuality::Low) return opened;
  Close(opened);
  return Open(SampleCountsFor(quality));
}

int Attribute(SDL_GLattr attribute) {
  int value = 0;
  SDL_GL_GetAttribute(attribute, &value);
  return value;
}

void Describe(RenderQuality quality) {
  std::printf("renderer %s\n", RendererName().c_str());
  std::printf("framebuffer quality %s, samples %d, depth %d, stencil %d\n",
              quality == RenderQuality::High ? "high" : "low", Attribute(SDL_GL_MULTISAMPLESAMPLES),
              Attribute(SDL_GL_DEPTH_SIZE), Attribute(SDL_GL_STENCIL_SIZE));
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!Parse(argc, argv, arguments)) {
    std::fputs("usage: bare_window [--frames N] [--describe] [--quality low|high|auto]\n", stderr);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  RenderQuality quality = RenderQuality::Low;
  const Opened opened = OpenAsTheGame(arguments.quality, quality);
  if (opened.context == nullptr) {
    std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(1);  // as the game asks; refused on the offscreen driver
  if (arguments.describe) Describe(quality);
  const auto clearColor = GlFunction<ClearColorFn>("glClearColor");
  const auto clear = GlFunction<ClearFn>("glClear");
  const auto flush = GlFunction<FlushFn>("glFlush");
  const unsigned clearBits = kColorBufferBit | (Attribute(SDL_GL_DEPTH_SIZE) > 0 ? kDepthBufferBit : 0);
  for (int frame = 1; frame <= arguments.frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    clearColor(0.2f, 0.3f, 0.5f, 1.0f);
    clear(clearBits);
    // Presented as the game presents (sdl_backend.cpp): handed to the driver, then swapped.
    flush();
    SDL_GL_SwapWindow(opened.window);
    if (frame == 1) {
      std::puts("first frame");
      std::fflush(stdout);
    }
    if (frame < arguments.frames) SDL_Delay(kFrameMillis);
  }
  Close(opened);
  SDL_Quit();
  return 0;
}
