/*
 * Each frame, asks which button holds the key focus, turns its screen rectangle into this canvas's
 * reference pixels and lays four bars round it. With no focused button or no rectangle the canvas
 * is switched off and the bars stay where they were.
 */
#include "ui/focus_ring.h"

#include <algorithm>

#include "platform/interface/input.h"
#include "platform/interface/ui_focus.h"
#include "platform/objects/game_object.h"

namespace {

void Place(platform::UiRect& bar, platform::Vector2 min, platform::Vector2 size) {
  // Anchors and pivot at the lower-left corner make the position the bar's own lower-left corner.
  bar.anchorMin = bar.anchorMax = bar.pivot = {0, 0};
  bar.anchoredPosition = min;
  bar.sizeDelta = size;
}

}  // namespace

void FocusRing::OnFrame() {
  platform::Canvas* own = canvas.Get();
  if (own == nullptr) return;
  const platform::Button* focused = platform::UiFocus::Focused();
  const platform::Vector2 screen = platform::Input::ScreenSize();
  const auto rect = focused != nullptr ? platform::UiSystem::ScreenRect(focused->gameObject(), screen) : std::nullopt;
  own->SetEnabled(rect.has_value());
  if (!rect) return;
  // The button's pixels back in this canvas's reference pixels.
  const float scale = std::min(screen.x / own->referenceSize.x, screen.y / own->referenceSize.y);
  const platform::Vector2 outer = platform::Vector2{kGap + kThickness, kGap + kThickness};
  const platform::Vector2 min = rect->min / scale - outer;
  // In reference pixels, a 200 by 80 button at (300, 100) gives a ring of 220 by 100 from (290,
  // 90).
  const platform::Vector2 size = rect->size() / scale + outer * 2.0f;
  const platform::Vector2 across{size.x, kThickness};
  const platform::Vector2 down{kThickness, size.y};
  platform::UiRect* placed[4] = {bars[0].Get(), bars[1].Get(), bars[2].Get(), bars[3].Get()};
  // One missing bar leaves all four unmoved.
  if (std::find(std::begin(placed), std::end(placed), nullptr) != std::end(placed)) return;
  Place(*placed[0], min, across);
  Place(*placed[1], {min.x, min.y + size.y - kThickness}, across);
  Place(*placed[2], min, down);
  Place(*placed[3], {min.x + size.x - kThickness, min.y}, down);
}
