// Feeds arbitrary bytes to the decoder of pictures from the web, under the game's caps and under
// tiny ones. A broken promise below, a crash, a hang or a sanitizer report is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "platform/rendering/picture_decoder.h"

namespace {

void Require(bool promise) {
  if (!promise) std::abort();
}

void Check(std::string_view bytes, const platform::PictureLimits& limits) {
  auto result = platform::PictureDecoder::Decode(bytes, limits);
  if (auto* refusal = std::get_if<std::string>(&result)) {
    Require(!refusal->empty());
    return;
  }
  const auto& picture = std::get<platform::DecodedPicture>(result);
  Require(picture.width > 0 && picture.height > 0);
  Require(picture.width <= limits.maxSide && picture.height <= limits.maxSide);
  Require(static_cast<std::size_t>(picture.width) * picture.height <= limits.maxPixels);
  Require(picture.rgba.size() == static_cast<std::size_t>(picture.width) * picture.height * 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes, {});
  platform::PictureLimits tiny;
  tiny.maxSide = 16;
  tiny.maxPixels = 64;
  tiny.maxWarnings = 0;
  tiny.maxScans = 2;
  Check(bytes, tiny);
  return 0;
}
