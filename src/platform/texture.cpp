/*
 * Turns encoded image bytes into tightly packed RGBA pixels, four bytes each, and holds them with
 * their size. Decoding first reads the size out of a PNG or JPEG header, then lets SDL_image
 * decode, then checks the real size, converts the surface and copies its rows. A failure on the
 * way comes back as text in place of the texture. Construction and later pixel changes both pass
 * through one fitting step, so the buffer's length agrees with the stored size.
 */
#include "platform/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "platform/log.h"

namespace platform {
namespace {

constexpr int kMaxSide = 8192;

struct Size {
  uint32_t width;
  uint32_t height;
};

// Reads count bytes, at most 4, most significant first: 0x02 0x58 gives 2 * 256 + 88 = 600. The
// caller makes sure that at + count stays inside the data.
uint32_t BigEndian(const std::vector<uint8_t>& bytes, std::size_t at, int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

std::optional<Size> PngSize(const std::vector<uint8_t>& bytes) {
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type, then
  // width and height at 4 each.
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
  return Size{BigEndian(bytes, 16, 4), BigEndian(bytes, 20, 4)};
}

bool IsJpegFrameMarker(uint8_t marker) {
  // Start-of-frame markers; C4, C8 and CC share the range but are tables.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<Size> JpegSize(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
  std::size_t at = 2;
  // The furthest byte read below is at + 8, the low half of the width, hence the 9.
  while (at + 9 <= bytes.size() && bytes[at] == 0xFF) {
    uint8_t marker = bytes[at + 1];
    // Height comes before width in a frame header, after the marker (2 bytes), the length (2) and
    // the sample precision (1).
    if (IsJpegFrameMarker(marker)) return Size{BigEndian(bytes, at + 7, 2), BigEndian(bytes, at + 5, 2)};
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + BigEndian(bytes, at + 2, 2);
  }
  return std::nullopt;
}

// What the file claims, read before decoding so a forged header cannot make us allocate gigabytes.
std::optional<Size> ClaimedSize(const std::vector<uint8_t>& bytes) {
  if (auto png = PngSize(bytes)) return png;
  return JpegSize(bytes);
}

std::optional<std::string> SizeError(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return "image has no pixels";
  if (width > kMaxSide || height > kMaxSide)
    return "image too large: " + std::to_string(width) + " x " + std::to_string(height) + " (at most " +
           std::to_string(kMaxSide) + " a side)";
  return std::nullopt;
}

std::vector<uint8_t> RowsOf(const SDL_Surface& surface) {
  const std::size_t row = static_cast<std::size_t>(surface.w) * 4;
  std::vector<uint8_t> rgba(row * static_cast<std::size_t>(surface.h));
  const auto* source = static_cast<const uint8_t*>(surface.pixels);
  // Copied row by row because a surface's pitch may be larger than width * 4; the padding is left
  // behind.
  for (int y = 0; y < surface.h; ++y)
    std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                source + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.pitch), row);
  return rgba;
}

std::variant<std::shared_ptr<Texture>, std::string> Convert(SDL_Surface& decoded) {
  // Checked again on the decoded surface, since a format other than PNG or JPEG gets here with no
  // claimed size to test.
  if (auto error = SizeError(static_cast<uint32_t>(decoded.w), static_cast<uint32_t>(decoded.h))) return *error;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&decoded, SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) return std::string("cannot convert image: ") + SDL_GetError();
  SDL_LockSurface(rgba);
  auto texture = std::make_shared<Texture>(rgba->w, rgba->h, RowsOf(*rgba));
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return texture;
}

// The pixel count the size asks for; the caller's buffer is made to match it.
std::size_t ByteCount(int width, int height) {
  // A negative side counts as 0, as in the constructor; 2 x 3 gives 24 bytes.
  return static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
}

std::vector<uint8_t> Fitted(std::vector<uint8_t> rgba, int width, int height, const std::string& name) {
  if (rgba.size() != ByteCount(width, height)) {
    Log::Error("texture " + name + ": pixel data does not match its size; padded or cut to fit");
    // Missing bytes become 0, which is transparent black: 12 bytes for a 2 x 2 texture leave its
    // last pixel clear.
    rgba.resize(ByteCount(width, height));
  }
  return rgba;
}

}  // namespace

// Fitted reads name for its log line, so rgba_ has to be declared ahead of name_, which moves the
// string away.
Texture::Texture(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      rgba_(Fitted(std::move(rgba), width, height, name)),
      name_(std::move(name)) {}

std::shared_ptr<Texture> Texture::Solid(Color color, std::string name) {
  // Adding 0.5 rounds to nearest where the cast alone would cut down: 0.5 becomes 128, and 1.0
  // stays 255.
  auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return std::make_shared<Texture>(
      1, 1, std::vector<uint8_t>{channel(color.r), channel(color.g), channel(color.b), channel(color.a)},
      std::move(name));
}

std::variant<std::shared_ptr<Texture>, std::string> Texture::Decode(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return std::string("image data is empty");
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::string("image data is too long");
  // An unrecognised header is no error here; the decoder decides about it.
  if (auto claimed = ClaimedSize(bytes))
    if (auto error = SizeError(claimed->width, claimed->height)) return *error;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return std::string("cannot read image data: ") + SDL_GetError();
  // The 1 hands the stream over: SDL_image closes it whether or not the load succeeds.
  SDL_Surface* decoded = IMG_Load_RW(stream, 1);
  if (decoded == nullptr) return std::string("cannot decode image: ") + IMG_GetError();
  auto result = Convert(*decoded);
  SDL_FreeSurface(decoded);
  return result;
}

// The size stays as constructed, and the version goes up even when the new pixels equal the old.
void Texture::SetPixels(std::vector<uint8_t> rgba) {
  rgba_ = Fitted(std::move(rgba), width_, height_, name_);
  ++version_;
}

}  // namespace platform
