// Decoding pictures from memory, and the texture's own rules about its pixels.
#include "platform/texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/log.h"

namespace {

using platform::Texture;

enum class Format { Png, Jpeg, Bmp };

// An RGBA picture where every pixel differs, so a flipped or shifted decode shows.
std::vector<uint8_t> Pattern(int width, int height) {
  std::vector<uint8_t> rgba;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgba.insert(rgba.end(), {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(90 * y + 5),
                               static_cast<uint8_t>(200 - 30 * x), static_cast<uint8_t>(255 - 60 * y)});
  return rgba;
}

std::vector<uint8_t> Encode(std::vector<uint8_t> rgba, int width, int height, Format format) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  std::vector<uint8_t> bytes(4u << 20);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  int failed = format == Format::Png    ? IMG_SavePNG_RW(surface, out, 0)
               : format == Format::Jpeg ? IMG_SaveJPG_RW(surface, out, 0, 95)
                                        : SDL_SaveBMP_RW(surface, out, 0);
  EXPECT_EQ(failed, 0) << SDL_GetError();
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

std::shared_ptr<Texture> Decoded(const std::vector<uint8_t>& bytes) {
  auto result = Texture::Decode(bytes);
  if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << "decode failed: " << *error;
  auto* texture = std::get_if<std::shared_ptr<Texture>>(&result);
  return texture ? *texture : nullptr;
}

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
  auto result = Texture::Decode(bytes);
  auto* error = std::get_if<std::string>(&result);
  return error ? *error : std::string();
}

void PutBigEndian(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i, value >>= 8) bytes[at + static_cast<std::size_t>(i)] = value & 0xFF;
}

TEST(TextureDecodeTest, PngKeepsEveryPixelAndRowsRunFromTheTop) {
  const std::vector<uint8_t> pixels = Pattern(3, 2);
  auto texture = Decoded(Encode(pixels, 3, 2, Format::Png));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->pixels(), pixels);
}

TEST(TextureDecodeTest, JpegComesBackCloseToItsColourAndOpaque) {
  std::vector<uint8_t> solid;
  for (int i = 0; i < 16 * 8; ++i) solid.insert(solid.end(), {200, 40, 90, 255});
  auto texture = Decoded(Encode(solid, 16, 8, Format::Jpeg));
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->width(), 16);
  ASSERT_EQ(texture->height(), 8);
  const auto& decoded = texture->pixels();
  for (std::size_t i = 0; i < decoded.size(); i += 4) {
    ASSERT_NEAR(decoded[i], 200, 12) << "pixel " << i / 4;
    ASSERT_NEAR(decoded[i + 1], 40, 12) << "pixel " << i / 4;
    ASSERT_NEAR(decoded[i + 2], 90, 12) << "pixel " << i / 4;
    ASSERT_EQ(decoded[i + 3], 255) << "pixel " << i / 4;
  }
}

TEST(TextureDecodeTest, BadPicturesGiveTheReasonInsteadOfATexture) {
  const std::vector<uint8_t> png = Encode(Pattern(4, 4), 4, 4, Format::Png);
  std::vector<uint8_t> hugePng = png;
  PutBigEndian(hugePng, 16, 100000, 4);  // the width in the header, with the rest left as it was
  PutBigEndian(hugePng, 20, 100000, 4);
  const std::vector<uint8_t> jpeg = Encode(Pattern(4, 4), 4, 4, Format::Jpeg);
  std::vector<uint8_t> wideJpeg = jpeg;
  for (std::size_t at = 2; at + 9 < wideJpeg.size(); at += 2 + (wideJpeg[at + 2] << 8 | wideJpeg[at + 3]))
    if (wideJpeg[at + 1] == 0xC0 || wideJpeg[at + 1] == 0xC2) {
      PutBigEndian(wideJpeg, at + 7, 9000, 2);
      break;
    }
  const std::vector<uint8_t> truncatedPng(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  // BMP headers are not read ahead: this one is only caught once decoded.
  const std::vector<uint8_t> wideBmp = Encode(std::vector<uint8_t>(8193 * 4, 255), 8193, 1, Format::Bmp);
  const std::vector<uint8_t> tallPngAtTheLimit = Encode(std::vector<uint8_t>(8192 * 4, 255), 1, 8192, Format::Png);

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* mentions;  // nullptr: any reason will do
  };
  const Case cases[] = {
      {"no bytes", {}, "empty"},
      {"garbage", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 1, 2, 3}, nullptr},
      {"half a png", truncatedPng, nullptr},
      {"png header claiming 100000 x 100000", hugePng, "too large"},
      {"jpeg header claiming 9000 wide", wideJpeg, "too large"},
      {"bmp 8193 wide", wideBmp, "too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOf(c.bytes);
    EXPECT_FALSE(error.empty());
    if (c.mentions != nullptr) {
      EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
  }
  auto atLimit = Decoded(tallPngAtTheLimit);
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->height(), 8192);
}

TEST(TextureTest, PixelsThatDoNotMatchTheSizeAreFittedAndSaidSo) {
  platform::Log::Clear();
  Texture shortData(2, 2, {1, 2, 3, 4}, "short");
  EXPECT_EQ(shortData.pixels().size(), 16u);
  EXPECT_EQ(shortData.pixels()[0], 1);
  EXPECT_EQ(shortData.pixels()[15], 0);
  const auto lines = platform::Log::Texts();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& line) { return line.find("texture short") != std::string::npos; }));
  Texture longData(1, 1, std::vector<uint8_t>(40, 7));
  EXPECT_EQ(longData.pixels().size(), 4u);
}

TEST(TextureTest, NewPixelsRaiseTheVersionSoTheRendererUploadsAgain) {
  Texture texture(1, 1, {0, 0, 0, 255});
  const uint64_t before = texture.version();
  texture.SetPixels({255, 0, 0, 255});
  EXPECT_GT(texture.version(), before);
  EXPECT_EQ(texture.pixels(), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST(TextureTest, SolidRoundsAndClampsItsColour) {
  auto texture = Texture::Solid({1.5f, 0.5f, -1.0f, 1.0f}, "swatch");
  ASSERT_EQ(texture->width(), 1);
  EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 128, 0, 255}));
  EXPECT_EQ(texture->name(), "swatch");
}

}  // namespace
