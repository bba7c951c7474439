/*
 * Builds UI objects in layers: Element makes a child with an anchored rect, Panel puts an image on
 * it, and labels, buttons and bars are put together from those. Builders return a reference to the
 * finished part, so callers can go on setting its fields or use its game object as the next
 * parent.
 */
#include "scenes/ui_kit.h"

#include "platform/objects/scene.h"
#include "ui/audio_manger.h"

namespace ui_kit {

using platform::GameObject;

// Hiding turns off the Canvas component only; the object and its rect are created either way.
platform::Canvas& MakeCanvas(platform::Scene& scene, const std::string& name, int sortingOrder, bool visible) {
  auto& object = scene.CreateObject(name);
  auto& canvas = object.AddComponent<platform::Canvas>();
  canvas.sortingOrder = sortingOrder;
  canvas.SetEnabled(visible);
  object.AddComponent<platform::UiRect>().Stretch();
  return canvas;
}

GameObject& Element(GameObject& parent, const std::string& name, const Place& place) {
  auto& object = parent.CreateChild(name);
  object.AddComponent<platform::UiRect>().Anchor(place.anchor, place.position, place.size);
  return object;
}

platform::Image& Panel(GameObject& parent, const std::string& name, const Place& place, platform::Color color,
                       float cornerRadius) {
  auto& image = Element(parent, name, place).AddComponent<platform::Image>();
  image.color = color;
  image.cornerRadius = cornerRadius;
  return image;
}

// Renames the object that Label called "Label " plus its first text, and hands the same label back
// so the call can wrap Label.
platform::TextLabel& Named(platform::TextLabel& label, const std::string& name) {
  label.gameObject().name = name;
  return label;
}

platform::TextLabel& Label(GameObject& parent, const std::string& text, const Place& place, float fontSize,
                           platform::Color color, bool bold, platform::TextAlignment alignment) {
  auto& label = Element(parent, "Label " + text, place).AddComponent<platform::TextLabel>();
  label.text = text;
  label.fontSize = fontSize;
  label.color = color;
  label.bold = bold;
  label.alignment = alignment;
  // Dark text sits on the light cards, where a dark outline would only blur it.
  if (color.r + color.g + color.b < 1.2f) label.outlineColor = {1, 1, 1, 0};
  return label;
}

platform::Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption,
                             const Place& place, platform::Color color, std::function<void()> onClick) {
  auto& image = Panel(parent, name, place, color, place.size.y * 0.5f);
  auto& button = image.gameObject().AddComponent<platform::Button>();
  // Audio is looked up at each click, so the button also works without it. onClick must hold a
  // callable, since calling an empty std::function throws.
  button.onClick = [onClick = std::move(onClick)] {
    if (auto* audio = AudioManger::instance.Get()) audio->ButtonClick_Audio();
    onClick();
  };
  if (!caption.empty())
    Label(image.gameObject(), caption, {{0.5f, 0.5f}, {0, 0}, place.size}, place.size.y * 0.42f, palette::kWhite, true);
  return button;
}

platform::FilledImage& Bar(GameObject& parent, const std::string& name, const Place& place, platform::Color color,
                           platform::FillMethod method) {
  auto& track = Panel(parent, name, place, palette::kTrack, place.size.y * 0.5f);
  track.raycastTarget = false;
  // Taking 6 off both sides leaves a 3-pixel rim of track: a 200 x 20 bar gets a 194 x 14 fill
  // with radius 7.
  auto& fillObject = Element(track.gameObject(), name + " Fill", {{0.5f, 0.5f}, {0, 0}, place.size - 6.0f});
  auto& fill = fillObject.AddComponent<platform::FilledImage>();
  fill.color = color;
  fill.cornerRadius = (place.size.y - 6.0f) * 0.5f;
  fill.fillMethod = method;
  fill.raycastTarget = false;
  return fill;
}

}  // namespace ui_kit
