/*
 * Each frame, measures the world-space labels on screen, ranks them and sets each one's alpha. A
 * label overlapping a piece of the heads-up display vanishes; one overlapping a label already kept
 * clear is set to behindAlpha; the rest show fully and claim their place. No ranking is carried
 * from frame to frame, so a label regains full alpha once its way is free.
 */
#include "ui/label_clearance.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/rendering/camera.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/objects/world.h"
#include "player/earn_points.h"

namespace {

using platform::Rect;
using platform::Vector2;
using platform::Vector3;

struct Floating {
  platform::Canvas* canvas;
  Rect rect;
  // True for a canvas whose object carries EarnPoints; these rank ahead of the rest.
  bool points;
  float depth;
};

// Where a camera-facing label lies on screen, from its size in world units at its distance.
std::optional<Floating> Seen(platform::Canvas& canvas, const platform::Camera& camera, Vector2 screen) {
  const platform::GameObject& object = canvas.gameObject();
  const auto* layout = object.GetComponent<platform::UiRect>();
  if (layout == nullptr) return std::nullopt;
  const glm::mat4 toWorld = object.transform().LocalToWorld();
  // The first column's length is the object's scale along x, used for the height too: 0.01 units
  // per pixel at scale 2 makes 0.02, so a 200-pixel width has a half of 2 units.
  const float unitsPerPixel = canvas.worldUnitsPerPixel * glm::length(Vector3(toWorld[0]));
  const Vector3 centre(toWorld[3]);
  const Vector2 half = layout->sizeDelta * 0.5f * unitsPerPixel;
  const Vector3 at = camera.WorldToScreenPoint(centre, screen);
  // Behind the camera there is no place to measure, and the label keeps the alpha it had.
  if (at.z <= 0) return std::nullopt;
  const Vector3 corner = camera.WorldToScreenPoint(
      centre + camera.transform().right() * half.x + camera.transform().up() * half.y, screen);
  const Vector2 extent = glm::abs(Vector2(corner) - Vector2(at));
  return Floating{&canvas, {Vector2(at) - extent, Vector2(at) + extent}, object.GetComponent<EarnPoints>() != nullptr,
                  at.z};
}

// The heads-up display's visible pieces on screen; a full-screen shade is no piece.
std::vector<Rect> HudPieces(const platform::Canvas* hud, Vector2 screen) {
  std::vector<Rect> pieces;
  if (hud == nullptr || !hud->enabled() || !hud->gameObject().activeInHierarchy()) return pieces;
  for (platform::GameObject* element : platform::UiSystem::ElementsInDrawOrder(*hud)) {
    if (element == &hud->gameObject()) continue;
    if (element->GetComponent<platform::TextLabel>() == nullptr && element->GetComponent<platform::Image>() == nullptr)
      continue;
    // On a screen 1000 wide, elements of 950 or more are left out; otherwise a shade would hide
    // every label it overlaps.
    if (auto rect = platform::UiSystem::ScreenRect(*element, screen); rect && rect->size().x < screen.x * 0.95f)
      pieces.push_back(*rect);
  }
  return pieces;
}

}  // namespace

void LabelClearance::OnFrame() {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return;
  const Vector2 screen = platform::Input::ScreenSize();
  std::vector<Floating> labels;
  for (const auto& object : gameObject().world().objects()) {
    if (!object->IsAlive() || object->IsTemplate() || !object->activeInHierarchy()) continue;
    auto* canvas = object->GetComponent<platform::Canvas>();
    if (canvas == nullptr || canvas->mode != platform::CanvasMode::WorldSpace) continue;
    if (auto seen = Seen(*canvas, *camera, screen)) labels.push_back(*seen);
  }
  std::stable_sort(labels.begin(), labels.end(), [](const Floating& a, const Floating& b) {
    // Points first, then nearer before farther; ties keep the world's order.
    return a.points != b.points ? a.points : a.depth < b.depth;
  });
  const std::vector<Rect> pieces = HudPieces(hud.Get(), screen);
  std::vector<Rect> clear;
  for (Floating& label : labels) {
    const auto covers = [&](const Rect& other) { return label.rect.Overlaps(other); };
    if (std::any_of(pieces.begin(), pieces.end(), covers)) {
      label.canvas->alpha = 0;
    } else if (std::any_of(clear.begin(), clear.end(), covers)) {
      label.canvas->alpha = behindAlpha;
    } else {
      label.canvas->alpha = 1;
      // Hidden and dimmed labels are not added, so they never dim another.
      clear.push_back(label.rect);
    }
  }
}
