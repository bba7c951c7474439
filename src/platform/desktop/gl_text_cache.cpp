/*
 * Turns strings into two-channel textures and keeps them for reuse. Get looks a string up by its
 * text and style; on a miss, Render obtains faces from FontFor, rasterizes each line on the CPU,
 * stamps the glyph and outline masks into one buffer and uploads it. Strings and faces are both
 * stamped with the frame counter that EndFrame advances, and its periodic sweep goes by those
 * stamps. The GL context must be current for a miss, a sweep and destruction.
 */
#include "platform/desktop/gl_text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/storage/asset_dir.h"
#include "platform/objects/log.h"

namespace platform {
namespace {

std::string FindFont(const std::string& file) {
  // An asset folder wins over the system path; an empty result means the font is in neither. The
  // error_code overload below keeps a failing lookup from throwing.
  if (auto found = AssetDir::Find(file)) return found->string();
  // A system without our assets folder may still have the font where Debian puts it.
  std::error_code error;
  std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
  return std::filesystem::is_regular_file(system, error) ? system.string() : std::string();
}

// Keeps empty lines, so blank rows still take up height: "a\n\nb" gives "a", "", "b", and "a\n"
// gives "a", "". The result has at least one element.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// Rendered coverage of one line; empty when the line has nothing to draw.
struct Coverage {
  int width = 0;
  int height = 0;
  // One byte per pixel, row by row without padding, so pixel (x, y) is at y * width + x.
  std::vector<uint8_t> alpha;
};

Coverage Rasterize(TTF_Font* font, const std::string& line) {
  if (font == nullptr || line.empty()) return {};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return {};
  Coverage coverage{surface->w, surface->h, std::vector<uint8_t>(static_cast<std::size_t>(surface->w * surface->h))};
  SDL_LockSurface(surface);
  const SDL_PixelFormat& format = *surface->format;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond width * 4.
    const auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      coverage.alpha[static_cast<std::size_t>(y * surface->w + x)] =
          static_cast<uint8_t>((row[x] & format.Amask) >> format.Ashift);
  }
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  return coverage;
}

// Puts a coverage mask into one channel of the two-channel picture.
void Stamp(const Coverage& source, int left, int top, int channel, int width, int height, std::vector<uint8_t>& rg) {
  for (int y = 0; y < source.height; ++y) {
    int row = top + y;
    if (row < 0 || row >= height) continue;
    for (int x = 0; x < source.width; ++x) {
      int column = left + x;
      if (column < 0 || column >= width) continue;
      uint8_t& target = rg[static_cast<std::size_t>((row * width + column) * 2 + channel)];
      // Taking the maximum lets neighbouring lines overlap, as thick outlines do, without a later
      // line's empty pixels erasing an earlier one's.
      target = std::max(target, source.alpha[static_cast<std::size_t>(y * source.width + x)]);
    }
  }
}

int AlignedLeft(TextAlignment alignment, int blockWidth, int lineWidth) {
  switch (alignment) {
    case TextAlignment::Left: return 0;
    case TextAlignment::Center: return (blockWidth - lineWidth) / 2;
    case TextAlignment::Right: return blockWidth - lineWidth;
  }
  return 0;
}

GLuint UploadMasks(int width, int height, const std::vector<uint8_t>& rg) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are width * 2 bytes without padding. With GL's default alignment of 4, a width of 3 would
  // be read as 8 bytes a row instead of 6, skewing the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, width, height, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
  // There are no mipmaps, and GL's default minifying filter needs them: without this line the
  // texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return texture;
}

}  // namespace

GlTextCache::GlTextCache() : regularPath_(FindFont("DejaVuSans.ttf")), boldPath_(FindFont("DejaVuSans-Bold.ttf")) {
  if (boldPath_.empty()) boldPath_ = regularPath_;
  if (regularPath_.empty()) Log::Error("no font found: DejaVuSans.ttf is in none of the asset folders");
  ready_ = TTF_Init() == 0;
  if (!ready_) Log::Error(std::string("text cannot be drawn: ") + TTF_GetError());
}

GlTextCache::~GlTextCache() {
  for (auto& [key, text] : strings_) glDeleteTextures(1, &text.texture);
  // Faces must be closed before TTF_Quit shuts the library down.
  for (auto& [key, font] : fonts_) TTF_CloseFont(font.font);
  if (ready_) TTF_Quit();
}

// The pointer refers to the entry in strings_: adding other strings does not move it, but the
// sweep in EndFrame may erase it, so ask again each frame.
const GlText* GlTextCache::Get(const std::string& text, int pixelSize, bool bold, int outlinePixels,
                               TextAlignment alignment) {
  if (text.empty() || pixelSize <= 0 || !ready_ || regularPath_.empty()) return nullptr;
  // The text comes last, after '|', so nothing in it can be mistaken for style. Size 24, regular,
  // outline 2 and an alignment of value 0 give "24r20|" and then the text.
  std::string key = std::to_string(pixelSize) + (bold ? 'b' : 'r') + std::to_string(outlinePixels) +
                    static_cast<char>('0' + static_cast<int>(alignment)) + '|' + text;
  auto found = strings_.find(key);
  if (found == strings_.end()) {
    GlText rendered = Render(text, pixelSize, bold, outlinePixels, alignment);
    // Failures are not stored, so the next request tries again.
    if (rendered.texture == 0) return nullptr;
    found = strings_.emplace(std::move(key), rendered).first;
  }
  found->second.lastUsed = frame_;
  return &found->second;
}

void GlTextCache::EndFrame() {
  ++frame_;
  if (frame_ % 30 != 0) return;
  // The guard keeps the unsigned subtraction from wrapping during the first frames. A string last
  // used in frame 100 survives the sweep at 690 (limit 90) and goes at 720 (limit 120).
  const uint64_t stale = frame_ > kKeepFrames ? frame_ - kKeepFrames : 0;
  std::erase_if(strings_, [&](auto& item) {
    if (item.second.lastUsed >= stale) return false;
    glDeleteTextures(1, &item.second.texture);
    return true;
  });
  const uint64_t staleFont = frame_ > kKeepFontFrames ? frame_ - kKeepFontFrames : 0;
  std::erase_if(fonts_, [&](auto& item) {
    if (item.second.lastUsed >= staleFont) return false;
    TTF_CloseFont(item.second.font);
    return true;
  });
}

TTF_Font* GlTextCache::FontFor(int pixelSize, bool bold, int outlinePixels) {
  // Bit 0 is the weight, the rest the outline: bold with outline 2 gives 5. Size is left out
  // because one face is resized to serve them all.
  const uint64_t key = uint64_t(static_cast<uint32_t>(outlinePixels)) << 1 | (bold ? 1 : 0);
  Font& entry = fonts_[key];
  if (entry.font == nullptr) {
    entry.font = TTF_OpenFont((bold ? boldPath_ : regularPath_).c_str(), pixelSize);
    if (entry.font == nullptr) {
      Log::Error(std::string("cannot open font: ") + TTF_GetError());
      // The lookup above already inserted an empty entry; it must not stay for the sweep or
      // destructor to close. `entry` dangles after this.
      fonts_.erase(key);
      return nullptr;
    }
    entry.pixelSize = pixelSize;
    TTF_SetFontHinting(entry.font, TTF_HINTING_LIGHT);
    // An outlined face of its own, because changing the outline empties the face's glyph cache.
    if (outlinePixels > 0) TTF_SetFontOutline(entry.font, outlinePixels);
  } else if (entry.pixelSize != pixelSize) {
    // Resizing an open face draws the same pixels as opening one at that size, at a tenth of the cost.
    if (TTF_SetFontSize(entry.font, pixelSize) != 0) {
      Log::Error(std::string("cannot size font: ") + TTF_GetError());
      return nullptr;
    }
    entry.pixelSize = pixelSize;
  }
  entry.lastUsed = frame_;
  return entry.font;
}

GlText GlTextCache::Render(const std::string& text, int pixelSize, bool bold, int outlinePixels,
                           TextAlignment alignment) {
  TTF_Font* glyphFont = FontFor(pixelSize, bold, 0);
  TTF_Font* outlineFont = outlinePixels > 0 ? FontFor(pixelSize, bold, outlinePixels) : nullptr;
  if (glyphFont == nullptr) return {};
  struct Line {
    Coverage glyphs;
    Coverage outline;
  };
  std::vector<Line> lines;
  int width = 0;
  for (const std::string& line : Lines(text)) {
    // An empty line, or a missing outline face, yields empty coverage that Stamp passes over.
    lines.push_back({Rasterize(glyphFont, line), Rasterize(outlineFont, line)});
    width = std::max(width, lines.back().glyphs.width + 2 * outlinePixels);
  }
  const int lineSkip = TTF_FontLineSkip(glyphFont);
  const int height = lineSkip * static_cast<int>(lines.size()) + 2 * outlinePixels;
  // Width equals the bare margins when no line produced glyphs; the zero texture returned tells
  // Get there is nothing to keep.
  if (width <= 2 * outlinePixels || height <= 0) return {};
  std::vector<uint8_t> rg(static_cast<std::size_t>(width * height * 2), 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int top = static_cast<int>(i) * lineSkip;
    // With outline 2 and glyph widths 40 and 30, the block is 44 wide; centred, the second line
    // starts at (44 - 34) / 2 = 5 and its glyphs at 7, inside their outline.
    const int left = AlignedLeft(alignment, width, lines[i].glyphs.width + 2 * outlinePixels);
    Stamp(lines[i].outline, left, top, 1, width, height, rg);
    Stamp(lines[i].glyphs, left + outlinePixels, top + outlinePixels, 0, width, height, rg);
  }
  return {UploadMasks(width, height, rg), width, height, frame_};
}

}  // namespace platform
