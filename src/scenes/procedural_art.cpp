/*
 * Computes RGBA pixels on the CPU and wraps them in textures. Icons go through a Sketch: each
 * shape call hands Shade a function giving a point's distance from the outline, Shade turns that
 * into coverage for every pixel, and Blend lays the colour over what is already there, so later
 * shapes cover earlier ones. Finish gives the pixels away and must therefore be the last call on a
 * Sketch. The skins and floor tiles need no soft edges and fill an opaque buffer directly.
 */
#include "scenes/procedural_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace art {

namespace {

using platform::Color;
using platform::Vector2;

// A square picture drawn with anti-aliased shapes given in unit coordinates (0..1, y down).
class Sketch {
 public:
  explicit Sketch(int size, Color background = {0, 0, 0, 0}) : size_(size), rgba_(Pixels(size, background)) {}

  void Circle(Vector2 centre, float radius, Color color) {
    Shade(color, [&](Vector2 p) { return glm::length(p - centre) - radius; });
  }
  void Ring(Vector2 centre, float radius, float width, float fromDegrees, float toDegrees, Color color) {
    Shade(color, [&](Vector2 p) {
      Vector2 d = p - centre;
      // Angles run counter-clockwise from the right; y is negated because rows grow downwards.
      // atan2 yields -180 to 180, so one call cannot draw an arc that crosses the left side, while
      // -180 to 180 closes the ring.
      float angle = std::atan2(-d.y, d.x) * 57.29578f;
      // A distance of 1 is a whole picture width, which Shade turns into zero coverage, so the
      // arc's ends are cut off without softening.
      if (angle < fromDegrees || angle > toDegrees) return 1.0f;
      return std::fabs(glm::length(d) - radius) - width * 0.5f;
    });
  }
  void Box(Vector2 min, Vector2 max, Color color, float round = 0) {
    Shade(color, [&](Vector2 p) {
      // The box shrinks by the rounding here and grows back by it in the returned distance, so the
      // outer edges stay at min and max. The rounding must not exceed half the shorter side, or
      // the half size turns negative.
      Vector2 half = (max - min) * 0.5f - round;
      Vector2 q = glm::abs(p - (min + max) * 0.5f) - half;
      // The first term measures points outside the shrunken box, the second is the negative depth
      // of points inside it; one of the two is zero at any point.
      return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - round;
    });
  }
  void Line(Vector2 a, Vector2 b, float width, Color color) {
    Shade(color, [&](Vector2 p) {
      Vector2 ab = b - a;
      // Clamping the projection to the segment gives round ends that reach half the width past a
      // and b. The two points must differ, since their squared distance is the divisor.
      float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      return glm::length(p - (a + ab * t)) - width * 0.5f;
    });
  }
  void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    Shade(color, [&](Vector2 p) {
      auto edge = [&](Vector2 u, Vector2 v) {
        Vector2 e = v - u;
        Vector2 n = glm::normalize(Vector2(e.y, -e.x));
        return glm::dot(p - u, n);
      };
      float winding = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0 ? -1.0f : 1.0f;
      return std::max({edge(a, b) * winding, edge(b, c) * winding, edge(c, a) * winding});
    });
  }

  std::shared_ptr<platform::Texture> Finish(std::string name) {
    // The pixel buffer is moved out, so a shape drawn after this would write into an empty vector.
    return std::make_shared<platform::Texture>(size_, size_, std::move(rgba_), std::move(name));
  }

 private:
  static std::vector<uint8_t> Pixels(int size, Color background) {
    std::vector<uint8_t> pixels(static_cast<std::size_t>(size * size) * 4);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      pixels[i] = ToByte(background.r);
      pixels[i + 1] = ToByte(background.g);
      pixels[i + 2] = ToByte(background.b);
      pixels[i + 3] = ToByte(background.a);
    }
    return pixels;
  }
  static uint8_t ToByte(float value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

  // `distance` is negative inside the shape; one pixel of soft edge keeps the outline smooth.
  template <class Distance>
  void Shade(Color color, Distance distance) {
    const float pixel = 1.0f / static_cast<float>(size_);
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        Vector2 p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
        // The distance is converted to pixels: on the outline coverage is 0.5, half a pixel inside
        // it reaches 1, half a pixel outside it falls to 0.
        float coverage = std::clamp(0.5f - distance(p) / pixel, 0.0f, 1.0f) * color.a;
        // Skipping zero coverage also keeps Blend from dividing by a zero alpha on a clear pixel.
        if (coverage > 0) Blend(x, y, color, coverage);
      }
  }
  void Blend(int x, int y, Color color, float coverage) {
    uint8_t* px = &rgba_[static_cast<std::size_t>((y * size_ + x) * 4)];
    float below = static_cast<float>(px[3]) / 255.0f;
    float alpha = coverage + below * (1 - coverage);
    auto mix = [&](uint8_t old, float value) {
      // Colours are stored without alpha multiplied in, hence the division. White at coverage 0.5
      // over a clear pixel gives 0.5 / 0.5 = 1 with alpha 0.5, so soft edges stay white instead of
      // turning grey.
      float blended = (value * coverage + static_cast<float>(old) / 255.0f * below * (1 - coverage)) / alpha;
      return ToByte(blended);
    };
    px[0] = mix(px[0], color.r);
    px[1] = mix(px[1], color.g);
    px[2] = mix(px[2], color.b);
    px[3] = ToByte(alpha);
  }

  int size_;
  std::vector<uint8_t> rgba_;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr int kIconSize = 96;

// A capsule's texture runs round it in u and along it in v, so rows are heights: the upper
// half is one colour, the lower the other, with a seam where the two shells meet.
std::shared_ptr<platform::Texture> PillSkin(Color top, Color bottom, Color seam, const std::string& name) {
  constexpr int kWidth = 64;
  constexpr int kHeight = 128;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(kWidth * kHeight) * 4);
  for (int row = 0; row < kHeight; ++row) {
    float v = static_cast<float>(row) / (kHeight - 1);
    Color color = v < 0.5f ? top : bottom;
    // With 128 rows the seam covers rows 61 to 66, and it overrides whichever half's colour was
    // picked above.
    if (std::fabs(v - 0.5f) < 0.025f) color = seam;
    for (int column = 0; column < kWidth; ++column) {
      std::size_t i = static_cast<std::size_t>((row * kWidth + column) * 4);
      // There is no clamp here, so the colours passed in must keep their channels within 0 to 1.
      rgba[i] = static_cast<uint8_t>(color.r * 255);
      rgba[i + 1] = static_cast<uint8_t>(color.g * 255);
      rgba[i + 2] = static_cast<uint8_t>(color.b * 255);
      rgba[i + 3] = 255;
    }
  }
  return std::make_shared<platform::Texture>(kWidth, kHeight, std::move(rgba), name);
}

}  // namespace

std::vector<std::shared_ptr<platform::Texture>> PlayerSkins() {
  return {
      PillSkin({0.95f, 0.30f, 0.32f, 1}, {0.97f, 0.96f, 0.94f, 1}, {0.75f, 0.2f, 0.22f, 1}, "Skin Cherry"),
      PillSkin({0.26f, 0.55f, 0.98f, 1}, {1.0f, 0.84f, 0.28f, 1}, {0.15f, 0.32f, 0.7f, 1}, "Skin Ocean"),
      PillSkin({0.30f, 0.85f, 0.55f, 1}, {0.97f, 0.96f, 0.94f, 1}, {0.16f, 0.55f, 0.34f, 1}, "Skin Mint"),
      PillSkin({0.62f, 0.40f, 0.95f, 1}, {1.0f, 0.55f, 0.78f, 1}, {0.40f, 0.24f, 0.68f, 1}, "Skin Grape"),
  };
}

std::shared_ptr<platform::Texture> SoundIcon(bool on) {
  Sketch icon(kIconSize);
  icon.Box({0.16f, 0.38f}, {0.34f, 0.62f}, kWhite, 0.03f);
  icon.Triangle({0.22f, 0.5f}, {0.52f, 0.18f}, {0.52f, 0.82f}, kWhite);
  if (on) {
    icon.Ring({0.5f, 0.5f}, 0.17f, 0.06f, -50, 50, kWhite);
    icon.Ring({0.5f, 0.5f}, 0.30f, 0.06f, -50, 50, kWhite);
  } else {
    icon.Line({0.62f, 0.36f}, {0.86f, 0.64f}, 0.07f, kWhite);
    icon.Line({0.62f, 0.64f}, {0.86f, 0.36f}, 0.07f, kWhite);
  }
  return icon.Finish(on ? "Sound On" : "Sound Off");
}

std::shared_ptr<platform::Texture> VibrateIcon(bool on) {
  Sketch icon(kIconSize);
  icon.Box({0.36f, 0.18f}, {0.64f, 0.82f}, kWhite, 0.06f);
  // Drawn after the white body, because the later shape is the one that shows.
  icon.Box({0.41f, 0.26f}, {0.59f, 0.70f}, {0.2f, 0.2f, 0.3f, 1}, 0.02f);
  if (on) {
    // Mirrors the marks about the middle: offsets 0.22 and 0.32 put them at x 0.28 and 0.18 on the
    // left, 0.72 and 0.82 on the right.
    for (float side : {-1.0f, 1.0f}) {
      icon.Line({0.5f + side * 0.22f, 0.36f}, {0.5f + side * 0.22f, 0.64f}, 0.05f, kWhite);
      icon.Line({0.5f + side * 0.32f, 0.42f}, {0.5f + side * 0.32f, 0.58f}, 0.05f, kWhite);
    }
  } else {
    icon.Line({0.2f, 0.84f}, {0.8f, 0.16f}, 0.08f, kWhite);
  }
  return icon.Finish(on ? "Vibrate On" : "Vibrate Off");
}

std::shared_ptr<platform::Texture> PauseIcon() {
  Sketch icon(kIconSize);
  icon.Box({0.28f, 0.22f}, {0.43f, 0.78f}, kWhite, 0.04f);
  icon.Box({0.57f, 0.22f}, {0.72f, 0.78f}, kWhite, 0.04f);
  return icon.Finish("Pause");
}

std::shared_ptr<platform::Texture> ArrowIcon(bool pointsRight) {
  Sketch icon(kIconSize);
  if (pointsRight) {
    // Both strokes share the tip, where their round ends join without a notch. The left arrow is
    // the same shape with each x replaced by 1 - x.
    icon.Line({0.38f, 0.22f}, {0.66f, 0.5f}, 0.11f, kWhite);
    icon.Line({0.66f, 0.5f}, {0.38f, 0.78f}, 0.11f, kWhite);
  } else {
    icon.Line({0.62f, 0.22f}, {0.34f, 0.5f}, 0.11f, kWhite);
    icon.Line({0.34f, 0.5f}, {0.62f, 0.78f}, 0.11f, kWhite);
  }
  return icon.Finish(pointsRight ? "Arrow Right" : "Arrow Left");
}

std::shared_ptr<platform::Texture> TapIcon() {
  Sketch icon(kIconSize);
  icon.Ring({0.38f, 0.3f}, 0.2f, 0.05f, -180, 180, {1, 1, 1, 0.8f});
  icon.Circle({0.38f, 0.3f}, 0.06f, kWhite);
  // A finger from the bottom right, its tip on the ripple's centre.
  icon.Line({0.42f, 0.38f}, {0.7f, 0.92f}, 0.17f, kWhite);
  icon.Line({0.58f, 0.62f}, {0.82f, 0.98f}, 0.2f, kWhite);
  return icon.Finish("Tap");
}

std::shared_ptr<platform::Texture> AppIcon(int size) {
  Sketch icon(size);
  icon.Box({0.04f, 0.04f}, {0.96f, 0.96f}, {0.07f, 0.09f, 0.16f, 1}, 0.2f);
  // Lying from bottom-left to top-right; the white half drawn last so the seam reads as a cap.
  const Vector2 low{0.28f, 0.72f};
  const Vector2 high{0.72f, 0.28f};
  icon.Line(low, high, 0.3f, {1.0f, 0.42f, 0.42f, 1});
  // Starts at the pill's middle, so its round end bulges 0.15 into the red half.
  icon.Line((low + high) * 0.5f, high, 0.3f, kWhite);
  icon.Circle({0.78f, 0.78f}, 0.08f, {0.27f, 0.86f, 0.66f, 1});
  return icon.Finish("App Icon");
}

std::shared_ptr<platform::Texture> FloorTiles(Color tile, Color grout, int tilesAcross) {
  constexpr int kSize = 256;
  // Must stay between 1 and 256 tiles, or a division by zero follows here or in the loop. A count
  // that does not divide 256 leaves a cut tile at the edge: 10 gives tiles of 25 pixels and 6 left
  // over.
  const int tileSize = kSize / tilesAcross;
  std::vector<uint8_t> rgba(static_cast<std::size_t>(kSize * kSize) * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Grout takes the first two pixels of each tile in both directions, so a 32-pixel tile shows
      // 30 pixels of its own colour.
      bool line = x % tileSize < 2 || y % tileSize < 2;
      // Every other tile a shade lighter, so the floor reads as a floor from far away.
      bool light = ((x / tileSize) + (y / tileSize)) % 2 == 0;
      Color c = line ? grout : tile;
      float lift = (!line && light) ? 1.06f : 1.0f;
      std::size_t i = static_cast<std::size_t>((y * kSize + x) * 4);
      // The lift can push a channel past 1, as 0.97 * 1.06 = 1.028 does, and that would not fit a
      // byte without the min.
      rgba[i] = static_cast<uint8_t>(std::min(c.r * lift, 1.0f) * 255);
      rgba[i + 1] = static_cast<uint8_t>(std::min(c.g * lift, 1.0f) * 255);
      rgba[i + 2] = static_cast<uint8_t>(std::min(c.b * lift, 1.0f) * 255);
      rgba[i + 3] = 255;
    }
  return std::make_shared<platform::Texture>(kSize, kSize, std::move(rgba), "Floor Tiles");
}

}  // namespace art
