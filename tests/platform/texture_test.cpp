// The texture's own rules about its pixels.
#include "platform/rendering/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "platform/objects/log.h"

namespace {

using platform::Texture;

// Four bytes per pixel make 16 for a 2 by 2 texture: the 4 given are kept and the rest filled with
// 0. Too much data is cut, here from 40 bytes to 4. The log is cleared first so that the line
// found comes from this test.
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

// Channels are clamped to 0 to 1 before scaling, so 1.5 gives 255 and -1 gives 0. Half is 127.5,
// which must round up to 128; plain truncation would give 127.
TEST(TextureTest, SolidRoundsAndClampsItsColour) {
  auto texture = Texture::Solid({1.5f, 0.5f, -1.0f, 1.0f}, "swatch");
  ASSERT_EQ(texture->width(), 1);
  EXPECT_EQ(texture->pixels(), (std::vector<uint8_t>{255, 128, 0, 255}));
  EXPECT_EQ(texture->name(), "swatch");
}

}  // namespace
