/*
 * Draws a 64 by 64 icon for the rows of the power table and returns them in a map keyed by the
 * row's name. A shape is a yes-or-no test on a point; Sketch samples it 16 times a pixel and
 * blends the covered share over what is there, so later fills lie on top. Each drawing function
 * receives its own Sketch, either empty or already holding the hazard frame, adds its shapes and
 * finishes it into a texture. PictureOf ties each kind to its drawing, and Pictures walks the
 * table.
 */
#include "scenes/power_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/objects/math.h"
#include "powers/power_table.h"

namespace power_icons {
namespace {

using platform::Color;
using platform::Vector2;

constexpr int kSize = 64;
constexpr int kSamples = 4;  // per pixel side, for smooth edges

// A shape as "is this point inside?", in a unit square with y down.
using Shape = std::function<bool(Vector2)>;

// Even-odd test: counts the edges crossed by a ray from the point towards larger x, and an odd
// count means inside. The outline closes itself, since j starts at the last point. An empty list
// contains nothing, as the loop never runs.
Shape Polygon(std::vector<Vector2> points) {
  return [points = std::move(points)](Vector2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vector2 a = points[i];
      const Vector2 b = points[j];
      // An edge counts only if its ends lie on opposite sides of p.y. That also skips level edges,
      // so the division never meets zero. For the edge (0, 0) to (1, 1) and p = (0.25, 0.5) the
      // crossing is at x 0.5, right of p, so the flag flips.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  };
}

Shape Circle(Vector2 centre, float radius) {
  // Captures by value, because the returned function outlives these parameters.
  return [=](Vector2 p) { return glm::length(p - centre) <= radius; };
}

// A thick line with round ends.
Shape Stroke(Vector2 from, Vector2 to, float halfWidth) {
  return [=](Vector2 p) {
    const Vector2 along = to - from;
    // The two ends must differ, or this is 0 / 0; a dot needs Circle instead.
    const float t = std::clamp(glm::dot(p - from, along) / glm::dot(along, along), 0.0f, 1.0f);
    return glm::length(p - (from + along * t)) <= halfWidth;
  };
}

// Paints shapes over each other onto a clear square.
class Sketch {
 public:
  Sketch() : rgba_(static_cast<std::size_t>(kSize * kSize * 4), 0) {}

  Sketch& Fill(const Shape& shape, Color color) {
    // Coverage and the colour's own alpha multiply: a half-covered pixel in a colour of alpha 0.8
    // is blended at 0.4.
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) Blend(x, y, Coverage(shape, x, y) * color.a, color);
    return *this;
  }
  // Shapes filled from now on are drawn shrunk about the centre by `scale`.
  Sketch& Shrink(float scale) {
    // Replaces the earlier scale and does not multiply with it. It must not be zero, because
    // Coverage divides by it.
    scale_ = scale;
    return *this;
  }

  std::shared_ptr<platform::Texture> Finish(const std::string& name) {
    // Hands the pixels over to the texture, so a sketch can be finished only once and not filled
    // afterwards.
    return std::make_shared<platform::Texture>(kSize, kSize, std::move(rgba_), name);
  }

 private:
  float Coverage(const Shape& shape, int x, int y) const {
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
      for (int sx = 0; sx < kSamples; ++sx) {
        const Vector2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kSize,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kSize};
        // The sample is moved outwards instead of the shape inwards. At scale 0.66 a sample at
        // 0.83 is tested at 0.5 + 0.33 / 0.66 = 1, so the shape's far edge lands at 0.83.
        hits += shape(Vector2(0.5f) + (p - Vector2(0.5f)) / scale_) ? 1 : 0;
      }
    return static_cast<float>(hits) / (kSamples * kSamples);
  }

  // "Over" compositing, kept in straight alpha.
  void Blend(int x, int y, float alpha, Color color) {
    // Also guards the division below: with nothing painted on a clear pixel, out would be zero.
    if (alpha <= 0) return;
    uint8_t* px = &rgba_[static_cast<std::size_t>((y * kSize + x) * 4)];
    const float below = static_cast<float>(px[3]) / 255;
    const float out = alpha + below * (1 - alpha);
    const float channels[] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
      // Each layer's colour counts by its alpha, and dividing by out takes that weight off again.
      // White at 0.5 over opaque black gives 0.5, stored as 128; over a clear pixel it stays full
      // white, so soft edges do not darken.
      const float mixed = (channels[c] * alpha + static_cast<float>(px[c]) / 255 * below * (1 - alpha)) / out;
      px[c] = static_cast<uint8_t>(std::lround(std::clamp(mixed, 0.0f, 1.0f) * 255));
    }
    px[3] = static_cast<uint8_t>(std::lround(out * 255));
  }

  std::vector<uint8_t> rgba_;
  float scale_ = 1;
};

constexpr Color kWhite{1, 1, 1, 1};

// A hazard's badge: its picture inside a red warning frame, so it never reads as a good power.
Sketch Hazard() {
  const Color red{1.0f, 0.12f, 0.12f, 1};
  // Shrink comes last, so the frame keeps its full size and only the picture added later is
  // reduced. Fill and Shrink return references, and the move saves copying the pixels.
  return std::move(Sketch()
                       .Fill(Circle({0.5f, 0.5f}, 0.5f), red)
                       .Fill(Circle({0.5f, 0.5f}, 0.4f), {0.25f, 0.02f, 0.02f, 1})
                       .Shrink(0.66f));
}

std::shared_ptr<platform::Texture> Thunder(Sketch sketch) {
  return sketch
      .Fill(Polygon({{0.58f, 0.04f}, {0.2f, 0.56f}, {0.46f, 0.56f}, {0.38f, 0.96f}, {0.8f, 0.4f}, {0.54f, 0.4f}}),
            {1.0f, 0.88f, 0.2f, 1})
      .Fill(Polygon({{0.54f, 0.16f}, {0.32f, 0.5f}, {0.46f, 0.5f}}), {1, 1, 0.8f, 0.8f})
      .Finish("Thunder Icon");
}

std::shared_ptr<platform::Texture> SpeedSlow(Sketch sketch) {
  const Color glass{0.55f, 0.82f, 1.0f, 1};
  // One polygon makes both halves of the glass: its sides come in to 0.47 and 0.53 at half height,
  // which leaves the narrow neck. The sand is filled last to show over it.
  return sketch
      .Fill(Stroke({0.22f, 0.1f}, {0.78f, 0.1f}, 0.06f), kWhite)
      .Fill(Stroke({0.22f, 0.9f}, {0.78f, 0.9f}, 0.06f), kWhite)
      .Fill(Polygon({{0.28f, 0.16f}, {0.72f, 0.16f}, {0.53f, 0.5f}, {0.72f, 0.84f}, {0.28f, 0.84f}, {0.47f, 0.5f}}),
            glass)
      .Fill(Polygon({{0.36f, 0.84f}, {0.64f, 0.84f}, {0.5f, 0.62f}}), {1.0f, 0.9f, 0.5f, 1})
      .Finish("Speed Slow Icon");
}

std::shared_ptr<platform::Texture> Shield(Sketch sketch) {
  // The outline with its corners drawn in by inset, so a second fill leaves a border of the first.
  // At 0.1 the top moves from 0.06 to 0.16 and the tip from 0.94 to 0.8.
  const auto outline = [](float inset) {
    return Polygon({{0.5f, 0.06f + inset},
                    {0.86f - inset, 0.2f + inset / 2},
                    {0.82f - inset, 0.56f},
                    {0.5f, 0.94f - inset * 1.4f},
                    {0.18f + inset, 0.56f},
                    {0.14f + inset, 0.2f + inset / 2}});
  };
  return sketch
      .Fill(outline(0), {0.3f, 1.0f, 0.9f, 1})
      .Fill(outline(0.1f), {0.1f, 0.55f, 0.6f, 1})
      .Fill(Polygon({{0.5f, 0.16f}, {0.5f, 0.8f}, {0.28f, 0.54f}, {0.26f, 0.26f}}), {0.5f, 1.0f, 0.95f, 0.9f})
      .Finish("Shield Icon");
}

std::shared_ptr<platform::Texture> Shoot(Sketch sketch) {
  const Color tablet{1.0f, 0.6f, 0.2f, 1};
  // White is painted over the lower part of each tablet. Its round end reaches 0.13 above its
  // start, so the two colours meet in a curve that peaks at y 0.37.
  return sketch
      .Fill(Stroke({0.32f, 0.2f}, {0.32f, 0.8f}, 0.13f), tablet)
      .Fill(Stroke({0.68f, 0.2f}, {0.68f, 0.8f}, 0.13f), tablet)
      .Fill(Stroke({0.32f, 0.5f}, {0.32f, 0.8f}, 0.13f), kWhite)
      .Fill(Stroke({0.68f, 0.5f}, {0.68f, 0.8f}, 0.13f), kWhite)
      .Finish("Shoot Icon");
}

std::shared_ptr<platform::Texture> Toxic(Sketch sketch) {
  const Color slime{0.5f, 1.0f, 0.25f, 1};
  // A circle and a triangle of one colour merge into a drop. At y 0.5 the circle reaches about
  // 0.275 to each side and the triangle 0.27, so the outline shows hardly a step.
  return sketch
      .Fill(Circle({0.5f, 0.62f}, 0.3f), slime)
      .Fill(Polygon({{0.5f, 0.04f}, {0.77f, 0.5f}, {0.23f, 0.5f}}), slime)
      .Fill(Circle({0.4f, 0.6f}, 0.07f), {0.1f, 0.3f, 0.05f, 1})
      .Fill(Circle({0.6f, 0.6f}, 0.07f), {0.1f, 0.3f, 0.05f, 1})
      .Fill(Stroke({0.4f, 0.76f}, {0.6f, 0.76f}, 0.035f), {0.1f, 0.3f, 0.05f, 1})
      .Finish("Toxic Icon");
}

std::shared_ptr<platform::Texture> Health(Sketch sketch) {
  const Color red{1.0f, 0.32f, 0.42f, 1};
  // Both red bars come before the white ones; otherwise the second red bar would cut across the
  // white cross.
  return sketch
      .Fill(Stroke({0.5f, 0.14f}, {0.5f, 0.86f}, 0.15f), red)
      .Fill(Stroke({0.14f, 0.5f}, {0.86f, 0.5f}, 0.15f), red)
      .Fill(Stroke({0.5f, 0.3f}, {0.5f, 0.7f}, 0.05f), kWhite)
      .Fill(Stroke({0.3f, 0.5f}, {0.7f, 0.5f}, 0.05f), kWhite)
      .Finish("Health Icon");
}

std::shared_ptr<platform::Texture> Bomb(Sketch sketch) {
  const Color body{0.2f, 0.2f, 0.26f, 1};
  // The fuse goes first, so the body covers its lower end.
  return sketch.Fill(Stroke({0.62f, 0.3f}, {0.78f, 0.1f}, 0.045f), {0.75f, 0.6f, 0.4f, 1})
      .Fill(Circle({0.82f, 0.08f}, 0.08f), {1.0f, 0.7f, 0.15f, 1})
      .Fill(Circle({0.46f, 0.58f}, 0.36f), body)
      .Fill(Circle({0.36f, 0.48f}, 0.09f), {1, 1, 1, 0.55f})
      .Finish("Bomb Icon");
}

std::shared_ptr<platform::Texture> Rocket(Sketch sketch) {
  const Color hull{1.0f, 0.35f, 0.3f, 1};
  // The fins share the hull's colour and its sides at x 0.34 and 0.66, so the three polygons read
  // as one body.
  return sketch.Fill(Polygon({{0.5f, 0.04f}, {0.66f, 0.3f}, {0.66f, 0.72f}, {0.34f, 0.72f}, {0.34f, 0.3f}}), hull)
      .Fill(Polygon({{0.34f, 0.5f}, {0.16f, 0.82f}, {0.34f, 0.72f}}), hull)
      .Fill(Polygon({{0.66f, 0.5f}, {0.84f, 0.82f}, {0.66f, 0.72f}}), hull)
      .Fill(Circle({0.5f, 0.36f}, 0.08f), kWhite)
      .Fill(Polygon({{0.4f, 0.74f}, {0.6f, 0.74f}, {0.5f, 0.98f}}), {1.0f, 0.8f, 0.2f, 1})
      .Finish("Rocket Icon");
}

using Picture = std::shared_ptr<platform::Texture> (*)(Sketch);

// Each power's picture; a power added to the table without one does not get past its first scene.
Picture PictureOf(PowerKind power) {
  // Without a default label, compilers that check enum switches can warn about a kind left out
  // here.
  switch (power) {
    case PowerKind::Thund: return Thunder;
    case PowerKind::Bomb: return Bomb;
    case PowerKind::SpeedSlow: return SpeedSlow;
    case PowerKind::Shied: return Shield;
    case PowerKind::Shoot: return Shoot;
    case PowerKind::Toxic: return Toxic;
    case PowerKind::Rocket: return Rocket;
    case PowerKind::PlayerHealth: return Health;
  }
  throw std::logic_error("a power without a picture");
}

std::map<std::string, std::shared_ptr<platform::Texture>> Pictures(bool badgesOnly) {
  std::map<std::string, std::shared_ptr<platform::Texture>> icons;
  // The frame is chosen here, so the drawing functions need not know about hazards. Should two
  // rows share a name, emplace keeps the first.
  for (const PowerRow& power : PowerTable())
    if (power.showsBadge || !badgesOnly)
      icons.emplace(power.name(), PictureOf(power.kind)(power.hazard ? Hazard() : Sketch()));
  return icons;
}

}  // namespace

// Each call draws the whole set again, so callers do best to keep the map.
std::map<std::string, std::shared_ptr<platform::Texture>> BadgeIcons() { return Pictures(true); }

std::map<std::string, std::shared_ptr<platform::Texture>> PickupIcons() { return Pictures(false); }

}  // namespace power_icons
