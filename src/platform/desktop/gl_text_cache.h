#pragma once
// Text as textures: strings rendered with SDL2_ttf (DejaVu Sans and DejaVu Sans Bold) at the
// exact pixel size they are shown at, with their outline, kept while they are drawn and dropped
// ten seconds after they were last drawn. One font face per weight and outline serves
// every size, resized as needed, and stays open for a minute: a floating label steps through
// sizes as it moves, and a freshly opened face costs half a millisecond of hinting before its
// first string, a resized one almost nothing.
// Each texture holds two masks, glyphs in red and outline in green, so that colour and alpha can
// change every frame without rendering the string again.
// Fonts are found in $PILLSTORM_ASSET_DIR, in assets/ beside the program or one folder up, or
// among the system's DejaVu fonts. Relies on a current GL context.
// Limits: lines are split at '\n' only; no wrapping.
#include "platform/desktop/gl_api.h"

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/interface/ui.h"

struct _TTF_Font;

namespace platform {

struct GlText {
  GLuint texture = 0;
  int width = 0;  // pixels, outline included
  int height = 0;
  uint64_t lastUsed = 0;
};

class GlTextCache {
 public:
  // Ten seconds at 60 frames: a virus's health label ("2 / 5") comes back at the same size
  // within seconds, and each string rendered again cost play a third of a millisecond or more.
  static constexpr uint64_t kKeepFrames = 600;
  static constexpr uint64_t kKeepFontFrames = 3600;

  GlTextCache();
  ~GlTextCache();
  GlTextCache(const GlTextCache&) = delete;
  GlTextCache& operator=(const GlTextCache&) = delete;

  // None for empty text, or when the font cannot be found or rendered.
  const GlText* Get(const std::string& text, int pixelSize, bool bold, int outlinePixels, TextAlignment alignment);
  // Drops the strings not drawn for kKeepFrames frames, the faces unused for kKeepFontFrames.
  void EndFrame();
  std::size_t Count() const { return strings_.size(); }
  std::size_t FontCount() const { return fonts_.size(); }
  bool HasFont() const { return !regularPath_.empty(); }

 private:
  struct Font {
    _TTF_Font* font = nullptr;
    int pixelSize = 0;
    uint64_t lastUsed = 0;
  };
  _TTF_Font* FontFor(int pixelSize, bool bold, int outlinePixels);
  GlText Render(const std::string& text, int pixelSize, bool bold, int outlinePixels, TextAlignment alignment);

  std::string regularPath_;
  std::string boldPath_;
  std::unordered_map<std::string, GlText> strings_;
  std::unordered_map<uint64_t, Font> fonts_;
  uint64_t frame_ = 0;
  bool ready_ = false;
};

}  // namespace platform
