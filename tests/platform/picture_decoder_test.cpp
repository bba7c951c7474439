// Decoding pictures that came from the web: what decodes, and everything that must be refused
// quickly, before a pixel is decoded and without a line printed.
#include "platform/rendering/picture_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <variant>
#include <vector>

#include "fixtures/picture_bytes.h"
#include "platform/objects/log.h"

namespace {

using platform::DecodedPicture;
using platform::PictureDecoder;
using platform::PictureLimits;

// An RGBA picture where every pixel differs, so a flipped or shifted decode shows.
std::vector<uint8_t> Pattern(int width, int height) {
  // Four bytes per pixel in R, G, B, A order, rows packed with no padding. This is also the layout
  // the tests expect back from the decoder.
  std::vector<uint8_t> rgba(static_cast<std::size_t>(width * height) * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &rgba[static_cast<std::size_t>(y * width + x) * 4];
      // Red and blue follow the column while green and alpha follow the row, so a mirrored or
      // upside-down result changes values. At x = 1, y = 1 the pixel is 50, 95, 170, 195. Green
      // wraps at y = 3 (275 becomes 19), which still differs from 5, 95 and 185.
      pixel[0] = static_cast<uint8_t>(40 * x + 10);
      pixel[1] = static_cast<uint8_t>(90 * y + 5);
      pixel[2] = static_cast<uint8_t>(200 - 30 * x);
      // Rows below the first are partly transparent, so a decode that drops alpha or multiplies
      // the colours by it does not match.
      pixel[3] = static_cast<uint8_t>(255 - 60 * y);
    }
  return rgba;
}

// Written by libpng itself, in the layout asked for (gray, 16-bit, a colour map...).
std::string Png(const void* pixels, int width, int height, png_uint_32 format, const void* colourMap = nullptr,
                int colours = 0) {
  // libpng's simplified API wants the struct zeroed and the version set before any call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  image.colormap_entries = static_cast<png_uint_32>(colours);
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only reports the size needed. The row stride of 0
  // means tightly packed rows, and the 0 before the pixels leaves 16-bit input unreduced.
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colourMap), 0) << image.message;
  std::string bytes(size, '\0');
  EXPECT_NE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colourMap), 0) << image.message;
  // The second call sets size to the bytes really written, so the string ends exactly where the
  // PNG does.
  bytes.resize(size);
  return bytes;
}

// The pixels come by value because SDL wants a writable pointer and does not copy them: the
// surface reads this vector until it is freed.
std::string Jpeg(std::vector<uint8_t> rgba, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  EXPECT_NE(surface, nullptr) << SDL_GetError();
  std::string bytes(1u << 20, '\0');
  // A memory stream over a fixed buffer cannot grow, so the picture has to fit in the 1 MiB set
  // aside above.
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 0 keeps the stream open after saving, since its position is still needed to learn the
  // length.
  EXPECT_EQ(IMG_SaveJPG_RW(surface, out, 0, 95), 0) << SDL_GetError();
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

// A refusal is recorded as a test failure but does not stop the test. The empty picture returned
// then also fails the caller's size checks.
DecodedPicture Decoded(const std::string& bytes, const PictureLimits& limits = {}) {
  auto result = PictureDecoder::Decode(bytes, limits);
  if (auto* error = std::get_if<std::string>(&result)) ADD_FAILURE() << "refused: " << *error;
  auto* picture = std::get_if<DecodedPicture>(&result);
  return picture != nullptr ? *picture : DecodedPicture{};
}

// An empty string means the picture decoded, so a search for an expected reason in it fails as it
// should.
std::string RefusalOf(const std::string& bytes, const PictureLimits& limits = {}) {
  auto result = PictureDecoder::Decode(bytes, limits);
  auto* error = std::get_if<std::string>(&result);
  return error != nullptr ? *error : std::string();
}

// The offset just past the header chunk of any PNG: signature 8, IHDR 25.
constexpr std::size_t kAfterPngHead = 33;

// Splices whole chunks between IHDR and whatever followed it, leaving the rest of the PNG byte for
// byte as it was.
std::string WithChunksAfterHead(const std::string& png, const std::string& chunks) {
  return png.substr(0, kAfterPngHead) + chunks + png.substr(kAfterPngHead);
}

// Where the start-of-frame segment of a JPEG begins, or npos.
std::size_t FrameAt(const std::string& jpeg) {
  // Starts past the two-byte start-of-image marker. The bound keeps the width bytes, at offsets 7
  // and 8 of a segment, inside the data.
  for (std::size_t at = 2; at + 9 < jpeg.size();) {
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    // C0 is a baseline frame, C2 a progressive one.
    if (marker == 0xC0 || marker == 0xC2) return at;
    // A segment's big-endian length counts its own two bytes but not the marker, hence the extra
    // 2. A segment at 2 with length 16 leads to the next at 20.
    at += 2 + (static_cast<unsigned char>(jpeg[at + 2]) << 8 | static_cast<unsigned char>(jpeg[at + 3]));
  }
  return std::string::npos;
}

std::string JpegClaiming(std::string jpeg, uint16_t width) {
  const std::size_t frame = FrameAt(jpeg);
  EXPECT_NE(frame, std::string::npos);
  // Marker 2, length 2, precision 1 and height 2 come before the width, which is stored high byte
  // first: 9000 becomes 0x23, 0x28. Only the claim changes; the compressed data stays that of the
  // small picture.
  jpeg[frame + 7] = static_cast<char>(width >> 8);
  jpeg[frame + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

TEST(PictureDecoderTest, PngOfEveryLayoutBecomesTheSameRgbaRowsFromTheTop) {
  const std::vector<uint8_t> rgba = Pattern(3, 2);
  const std::vector<uint8_t> gray = {0, 100, 255, 30, 60, 90};
  std::vector<uint8_t> grayAsRgba;
  for (uint8_t g : gray) grayAsRgba.insert(grayAsRgba.end(), {g, g, g, 255});
  std::vector<uint16_t> wide;  // 16-bit linear RGBA: full white and opaque black
  // Only 0 and 65535 are used because they map to 0 and 255 under any gamma, so the expected bytes
  // need no rounding allowance.
  wide.insert(wide.end(), {65535, 65535, 65535, 65535, 0, 0, 0, 65535});
  const uint8_t palette[] = {255, 0, 0, 0, 0, 255};  // red, blue
  const uint8_t indices[] = {1, 0, 0, 1};

  struct Case {
    const char* name;
    std::string bytes;
    uint32_t width, height;
    std::vector<uint8_t> rgba;
  };
  const Case cases[] = {
      {"rgba", Png(rgba.data(), 3, 2, PNG_FORMAT_RGBA), 3, 2, rgba},
      {"gray", Png(gray.data(), 3, 2, PNG_FORMAT_GRAY), 3, 2, grayAsRgba},
      {"16-bit", Png(wide.data(), 2, 1, PNG_FORMAT_LINEAR_RGB_ALPHA), 2, 1, {255, 255, 255, 255, 0, 0, 0, 255}},
      {"palette", Png(indices, 2, 2, PNG_FORMAT_RGB_COLORMAP, palette, 2), 2, 2,
       {0, 0, 255, 255, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DecodedPicture picture = Decoded(c.bytes);
    EXPECT_EQ(picture.width, c.width);
    EXPECT_EQ(picture.height, c.height);
    // Comparing the whole vector also catches swapped rows, row padding and surplus bytes.
    EXPECT_EQ(picture.rgba, c.rgba);
  }
}

TEST(PictureDecoderTest, JpegComesBackCloseToItsColourAndOpaque) {
  std::vector<uint8_t> solid;
  // One flat colour leaves JPEG with no edges to blur, so a small tolerance is enough. Alpha is
  // checked exactly below, as JPEG stores none.
  for (int i = 0; i < 16 * 8; ++i) solid.insert(solid.end(), {200, 40, 90, 255});
  const DecodedPicture picture = Decoded(Jpeg(solid, 16, 8));
  ASSERT_EQ(picture.width, 16u);
  ASSERT_EQ(picture.height, 8u);
  for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
    ASSERT_NEAR(picture.rgba[i], 200, 12) << "pixel " << i / 4;
    ASSERT_NEAR(picture.rgba[i + 1], 40, 12) << "pixel " << i / 4;
    ASSERT_NEAR(picture.rgba[i + 2], 90, 12) << "pixel " << i / 4;
    ASSERT_EQ(picture.rgba[i + 3], 255) << "pixel " << i / 4;
  }
}

TEST(PictureDecoderTest, SizeIsJudgedAgainstTheCapBeforeAnyPixel) {
  PictureLimits small;
  // The two caps are tested apart: 11 x 10 is 110 pixels with both sides well under 64, while 65 x
  // 1 breaks the side cap with only 65 pixels.
  small.maxSide = 64;
  small.maxPixels = 100;
  // 520 bytes, enough for the largest case here, 11 x 10 x 4 = 440.
  const std::vector<uint8_t> white(65 * 4 * 2, 255);
  struct Case {
    const char* name;
    std::string bytes;
    bool decodes;
  };
  const Case cases[] = {
      {"10 x 10: exactly the pixel cap", Png(white.data(), 10, 10, PNG_FORMAT_RGBA), true},
      {"11 x 10: one row over the pixel cap", Png(white.data(), 11, 10, PNG_FORMAT_RGBA), false},
      {"64 x 1: at the side cap", Png(white.data(), 64, 1, PNG_FORMAT_RGBA), true},
      {"65 x 1: over the side cap", Png(white.data(), 65, 1, PNG_FORMAT_RGBA), false},
      {"jpeg 65 wide", Jpeg(std::vector<uint8_t>(65 * 4, 255), 65, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = RefusalOf(c.bytes, small);
    if (c.decodes) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find("too large"), std::string::npos) << refusal;
    }
  }
}

// Each of these froze, crashed or stalled the game when SDL2_image decoded it on the frame loop.
TEST(PictureDecoderTest, HostilePicturesAreRefusedWithTheirReasonAndNothingPrinted) {
  const std::vector<uint8_t> pixels = Pattern(4, 4);
  const std::string png = Png(pixels.data(), 4, 4, PNG_FORMAT_RGBA);
  const std::string jpeg = Jpeg(pixels, 4, 4);
  std::string badText;
  // The explicit length of 7 keeps the NUL between keyword and text; a plain literal would stop at
  // it. Four such chunks must exceed the warnings the default limits allow.
  for (int i = 0; i < 4; ++i) badText += fixtures::PngChunk("tEXt", std::string("Title\0x", 7) + std::to_string(i), true);
  const std::string svgHeader = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  struct Case {
    const char* name;
    std::string bytes;
    const char* mentions;
  };
  // Two kinds of truncation are kept apart: a chunk whose declared length runs past the end (0x20
  // bytes claimed, 4 present), and data that stops cleanly after the 33-byte head. Binary headers
  // pass their length explicitly because they contain NULs.
  const Case cases[] = {
      {"no bytes", "", "not a PNG or JPEG"},
      {"png cut inside a tEXt chunk (45 bytes)",
       fixtures::PngHead(1, 1) + fixtures::BigEndian32(0x20) + "tEXtTitl", "more than the data holds"},
      {"png with a text chunk claiming 1.5 GB", fixtures::PngHead(1, 1) + fixtures::BigEndian32(0x5c000003) + "tEXtTitle",
       "more than the data holds"},
      {"png cut inside its pixel data", png.substr(0, kAfterPngHead + 10), "more than the data holds"},
      {"png cut between chunks", png.substr(0, kAfterPngHead), "data ends early"},
      {"png with four damaged text chunks", WithChunksAfterHead(png, badText), "too many warnings"},
      {"png header claiming 8192 x 8192, no pixel data", fixtures::PngHead(8192, 8192), "too large"},
      {"png header claiming 100000 x 100000", fixtures::PngHead(100000, 100000), "too large"},
      {"png header claiming 0 x 1", fixtures::PngHead(0, 1), "PNG refused"},
      {"jpeg header claiming 9000 wide", JpegClaiming(jpeg, 9000), "too large"},
      {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2), "data ends early"},
      {"svg 30000 x 30000", svgHeader + "30000\" height=\"30000\"><rect width=\"1\" height=\"1\"/></svg>",
       "not a PNG or JPEG"},
      {"pnm 30000 x 30000", "P6\n30000 30000\n255\n", "not a PNG or JPEG"},
      {"gif 65535 x 65535", std::string("GIF89a\xff\xff\xff\xff\x00\x00\x00", 13), "not a PNG or JPEG"},
      {"bmp 30000 x 30000", std::string("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x30\x75\0\0\x30\x75\0\0\1\0\x18\0", 30),
       "not a PNG or JPEG"},
      {"xpm 30000 x 30000", "/* XPM */\nstatic char *x[] = {\"30000 30000 1 1\",\"a c #000000\",", "not a PNG or JPEG"},
      {"webp 16383 x 16383", std::string("RIFF\x24\0\0\0WEBPVP8L\x0d\0\0\0\x2f\xff\xff\xff\x0f", 26),
       "not a PNG or JPEG"},
  };
  // Cleared after the cases are built, so only lines logged while decoding count in the check
  // after the loop.
  platform::Log::Clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string refusal = RefusalOf(c.bytes);
    EXPECT_NE(refusal.find(c.mentions), std::string::npos) << refusal;
  }
  EXPECT_TRUE(platform::Log::Lines().empty()) << "the caller logs the one line, the decoder none";
}

TEST(PictureDecoderTest, AFewDecoderWarningsAreToleratedAndTheOneMoreIsNot) {
  const std::vector<uint8_t> pixels = Pattern(2, 2);
  const std::string png = Png(pixels.data(), 2, 2, PNG_FORMAT_RGBA);
  PictureLimits limits;
  // Set here rather than left to the default, so the boundary between two and three stays fixed.
  limits.maxWarnings = 2;
  std::string damaged;
  for (int i = 0; i < 2; ++i) damaged += fixtures::PngChunk("tEXt", std::string("Note\0x", 6), true);
  // Matching pixels show that the damaged text chunks cost only warnings and left the image data
  // untouched.
  EXPECT_EQ(Decoded(WithChunksAfterHead(png, damaged), limits).rgba, pixels);
  // Added to the two already there, making three against a limit of two.
  damaged += fixtures::PngChunk("tEXt", std::string("Note\0y", 6), true);
  EXPECT_NE(RefusalOf(WithChunksAfterHead(png, damaged), limits).find("too many warnings"), std::string::npos);
}

}  // namespace
