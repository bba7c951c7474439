#pragma once
// Decodes a picture that came from outside (the cross-promotion banner) into RGBA pixels.
// Offers: PNG or JPEG only, told by their signature; the size a file declares is checked against
// the cap before a single pixel is decoded; a read past the end of the data, a broken chunk or
// more than a few decoder warnings refuses the picture. A refusal is a reason as text, nothing is
// logged or printed here (the caller writes the one line).
// Relies on: libpng and libjpeg (Debian's), with their own printing replaced by ours.
// Limits: pure and thread-safe, so the network worker runs it; allocates at most about
// 4 bytes per allowed pixel plus the decoders' working memory.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct PictureLimits {
  // A phone banner is a few hundred pixels high; this leaves room for a sharp one on a tablet.
  uint32_t maxSide = 4096;
  std::size_t maxPixels = 4u << 20;
  // A sound picture draws none; a damaged one can draw them for ever.
  int maxWarnings = 3;
  // Progressive JPEG: each scan walks the whole picture again; real encoders use about ten.
  int maxScans = 64;
};

struct DecodedPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel
};

class PictureDecoder {
 public:
  static std::variant<DecodedPicture, std::string> Decode(std::string_view bytes, const PictureLimits& limits = {});
};

}  // namespace platform
