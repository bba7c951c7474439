#pragma once
// Interface widgets: canvases, placed rectangles, text labels, images, filled images, raw images
// and buttons, and the system that lays them out and hands pointer presses to buttons.
// Layout: a screen-space canvas works in reference pixels (540 x 960, a portrait phone) scaled
// uniformly to fit the screen, so anchors to the edges follow the real screen edges on any aspect
// ratio. A world-space canvas places its elements in the world at `worldUnitsPerPixel`, and the
// renderer turns its labels to face the camera (virus life labels, floating points).
// A panel is shown or hidden by enabling or disabling its canvas.
// Pointer: a press goes to the topmost element under it that is a button or a raycast-target
// image (higher sorting order first, then later in the hierarchy); a button clicks on a release
// inside it after a press on it. Hit testing and drawing share one order (the *DrawOrder calls).
// Keys: UiFocus moves a focus through the topmost panel's buttons (ui_focus.h).
// Limits: main thread only; the nearest canvas always covers the whole screen, also when it
// sits inside another; canvases with equal sorting order stack in the world's order, which
// changes as objects go, so give overlapping canvases orders of their own.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/math.h"
#include "platform/rendering/texture.h"

namespace platform {

class Engine;
class GameObject;
class World;

struct Rect {
  Vector2 min{0, 0};
  Vector2 max{0, 0};
  Vector2 size() const { return max - min; }
  Vector2 center() const { return (min + max) * 0.5f; }
  bool Contains(Vector2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  // Touching edges do not count: two labels side by side are both readable.
  bool Overlaps(const Rect& other) const {
    return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
  }
};

enum class CanvasMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  CanvasMode mode = CanvasMode::ScreenSpace;
  int sortingOrder = 0;                  // higher draws on top and takes the pointer first
  Vector2 referenceSize{540, 960};
  float worldUnitsPerPixel = 0.01f;      // world-space canvases only
  float alpha = 1;                       // multiplies every element's opacity: fades a whole label
  bool keyFocus = true;                  // false: its buttons take no key focus, the keys go to play
};

// Where an element sits inside its parent's rectangle (the canvas for a top element), in
// reference pixels: the anchors span a part of the parent, the pivot is the point of the element
// that `anchoredPosition` places, `sizeDelta` is added to the anchors' span.
class UiRect : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  void Anchor(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  // The same rectangle as the parent's.
  void Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }
};

enum class TextAlignment { Left, Center, Right };

class TextLabel : public Component {
 public:
  std::string text;
  float fontSize = 32;  // reference pixels
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  // Drawn around the glyphs so that the text reads on any background.
  Color outlineColor{0, 0, 0, 0.75f};
  float outlineWidth = 2;
};

class Image : public Component {
 public:
  std::shared_ptr<Texture> texture;  // none: a plain rectangle of `color`
  Color color{1, 1, 1, 1};
  bool preserveAspect = false;
  float cornerRadius = 0;  // reference pixels; rounds a plain rectangle
  bool raycastTarget = true;  // blocks the pointer for what lies beneath
};

enum class FillMethod { Horizontal, Vertical, Radial360 };

class FilledImage : public Image {
 public:
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]

 private:
  float fillAmount_ = 1;
};

class RawImage : public Component {
 public:
  std::shared_ptr<Texture> texture;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;  // blocks the pointer for what lies beneath
};

class Button : public Component {
 public:
  std::function<void()> onClick;  // called on release inside the button after a press on it
  bool interactable = true;
  bool focusFirst = false;  // where the key focus starts when its panel shows
  Color pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

  Button() = default;
  // A copy is never pressed: the press belongs to the original.
  Button(const Button& other);

  bool IsPressed() const { return pressed_; }
  // The tint the renderer multiplies into the button's image and label.
  Color CurrentTint() const;

 private:
  friend class UiSystem;
  bool pressed_ = false;
};

class UiSystem {
 public:
  // The element's rectangle on screen in pixels (bottom-left origin); none outside a
  // screen-space canvas.
  static std::optional<Rect> ScreenRect(const GameObject& element, Vector2 screenSize);
  // The canvas an element belongs to (itself or its nearest ancestor with one).
  static Canvas* CanvasOf(const GameObject& element);
  // True when the element and every canvas above it are enabled and active.
  static bool IsVisible(const GameObject& element);
  // Hands this frame's pointer press and release to the topmost interactable button under it.
  static void DispatchPointer(Engine& engine);
  // Presses the named button as a tap would; false when there is no visible, interactable one.
  static bool PressButtonNamed(Engine& engine, const std::string& name);
  // Visible and interactable: a press on it would click it.
  static bool Usable(const Button& button);
  // Runs the button's onClick, as a release inside it does.
  static void Click(const Button& button);
  // Visible screen-space canvases, drawn first (bottom) to last (top): by sorting order, a
  // canvas inside another above it, then the world's order.
  static std::vector<Canvas*> ScreenCanvasesInDrawOrder(const World& world);
  // The canvas's object and the active, live objects below it in the order they are drawn
  // (parents before children, earlier children first); a canvas inside it is drawn on its own.
  static std::vector<GameObject*> ElementsInDrawOrder(const Canvas& canvas);

 private:
  static void Press(const World& world, Vector2 point, Vector2 screenSize);
  static void Release(Vector2 point, Vector2 screenSize);
};

}  // namespace platform
