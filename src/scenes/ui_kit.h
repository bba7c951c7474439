#pragma once
// Building blocks for the panels: a canvas, rounded panels, labels, buttons and bars, laid out
// in reference pixels (540 x 960) with anchors, so every panel reads the same way on any screen.
#include <functional>
#include <string>

#include "platform/objects/game_object.h"
#include "platform/objects/math.h"
#include "platform/interface/ui.h"

namespace platform {
class Scene;
}

namespace ui_kit {

struct Place {
  platform::Vector2 anchor{0.5f, 0.5f};  // also the pivot
  platform::Vector2 position{0, 0};
  platform::Vector2 size{100, 100};
};

namespace palette {
inline constexpr platform::Color kInk{0.10f, 0.12f, 0.20f, 1};
inline constexpr platform::Color kCard{0.98f, 0.97f, 1.0f, 1};
inline constexpr platform::Color kShade{0.04f, 0.05f, 0.10f, 0.74f};
inline constexpr platform::Color kMint{0.27f, 0.86f, 0.66f, 1};
inline constexpr platform::Color kCoral{1.0f, 0.42f, 0.42f, 1};
inline constexpr platform::Color kSun{1.0f, 0.78f, 0.25f, 1};
inline constexpr platform::Color kSky{0.36f, 0.62f, 1.0f, 1};
inline constexpr platform::Color kWhite{1, 1, 1, 1};
inline constexpr platform::Color kTrack{0.10f, 0.12f, 0.20f, 0.45f};
}  // namespace palette

platform::Canvas& MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder, bool visible);
platform::GameObject& Element(platform::GameObject& parent, const std::string& name, const Place& place);
platform::Image& Panel(platform::GameObject& parent, const std::string& name, const Place& place,
                       platform::Color color, float cornerRadius = 24);
platform::TextLabel& Label(platform::GameObject& parent, const std::string& text, const Place& place,
                           float fontSize, platform::Color color = palette::kWhite, bool bold = false,
                           platform::TextAlignment alignment = platform::TextAlignment::Center);
// A label the game rewrites goes by what it shows, not by its first text, so a script can find it.
platform::TextLabel& Named(platform::TextLabel& label, const std::string& name);
// A rounded button with a caption; the click also plays the button sound.
platform::Button& MakeButton(platform::GameObject& parent, const std::string& name, const std::string& caption,
                             const Place& place, platform::Color color, std::function<void()> onClick);
// A filled bar over a darker track; returns the fill.
platform::FilledImage& Bar(platform::GameObject& parent, const std::string& name, const Place& place,
                           platform::Color color, platform::FillMethod method = platform::FillMethod::Horizontal);

}  // namespace ui_kit
