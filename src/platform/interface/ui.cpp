/*
 * Turns anchored rectangles into screen pixels, and a pointer's press and release into button
 * clicks. A walk over the visible screen canvases and their elements gives the draw order; read
 * backwards, it is the order in which elements are tested under the pointer. A press stores its
 * button in a handle that lasts across frames; the release takes that handle, empties it and
 * clicks if the pointer is still inside. The handle is one static for the whole program, so a
 * press has to run before the release that belongs to it.
 */
#include "platform/interface/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

namespace platform {
namespace {

// One pointer, one pressed button at a time; a handle, because the button may go meanwhile.
Handle<Button>& PressedButton() {
  static Handle<Button> pressed;
  return pressed;
}

// Resolves one level of layout. In a 540 x 960 parent at the origin, both anchors and the pivot at
// (1, 1), position (-10, -20) and sizeDelta (100, 50) give an empty anchor span, a pivot point at
// (530, 940) and a rectangle from (430, 890) to (530, 940).
Rect Place(const UiRect& placement, const Rect& parent) {
  Vector2 anchorMin = parent.min + parent.size() * placement.anchorMin;
  Vector2 anchorSpan = parent.min + parent.size() * placement.anchorMax - anchorMin;
  Vector2 size = anchorSpan + placement.sizeDelta;
  Vector2 pivotPoint = anchorMin + anchorSpan * placement.pivot + placement.anchoredPosition;
  Vector2 min = pivotPoint - size * placement.pivot;
  return {min, min + size};
}

// The element's rectangle in its canvas's reference pixels, the canvas covering `canvasRect`.
Rect ReferenceRect(const GameObject& element, const GameObject& canvasObject, const Rect& canvasRect) {
  // Ancestors without a UiRect are left out, so their children are placed in the next placed
  // ancestor. The walk stops before the canvas's object: a UiRect there has no effect, and the
  // canvas itself gets the whole canvasRect.
  std::vector<const UiRect*> placements;  // element first, up to below the canvas
  for (const Transform* t = &element.transform(); t != nullptr && &t->gameObject() != &canvasObject;
       t = t->parent())
    if (const auto* placement = t->gameObject().GetComponent<UiRect>()) placements.push_back(placement);
  Rect rect = canvasRect;
  for (auto it = placements.rbegin(); it != placements.rend(); ++it) rect = Place(**it, rect);
  return rect;
}

// Counts the ancestors; the canvas sort uses it to put a nested canvas above the one that holds
// it.
int Depth(const GameObject& object) {
  int depth = 0;
  for (const Transform* t = object.transform().parent(); t != nullptr; t = t->parent()) ++depth;
  return depth;
}

Button* EnabledButtonOn(const GameObject& object) {
  for (const auto& component : object.components())
    if (auto* button = dynamic_cast<Button*>(component.get()); button != nullptr && button->enabled())
      return button;
  return nullptr;
}

// The button a press on `object` belongs to: its own or its nearest ancestor's.
Button* ButtonFor(const GameObject& object) {
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
    if (Button* button = EnabledButtonOn(t->gameObject())) return button;
  return nullptr;
}

// A button that is enabled but not interactable still counts, so it stops the press from reaching
// what lies beneath. FilledImage is covered by the Image cast.
bool TakesPointer(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    const Component* c = component.get();
    if (dynamic_cast<const Button*>(c) != nullptr) return true;
    if (const auto* image = dynamic_cast<const Image*>(c); image != nullptr && image->raycastTarget) return true;
    if (const auto* raw = dynamic_cast<const RawImage*>(c); raw != nullptr && raw->raycastTarget) return true;
  }
  return false;
}


// Every element that can take the pointer, topmost first.
std::vector<GameObject*> PointerTargetsTopFirst(const World& world) {
  std::vector<GameObject*> targets;
  auto canvases = UiSystem::ScreenCanvasesInDrawOrder(world);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    auto elements = UiSystem::ElementsInDrawOrder(**canvas);
    for (auto element = elements.rbegin(); element != elements.rend(); ++element)
      if (TakesPointer(**element)) targets.push_back(*element);
  }
  return targets;
}

// Elements without a screen rectangle are skipped. The rectangle's edges count as hits.
GameObject* TopmostHit(const World& world, Vector2 point, Vector2 screenSize) {
  for (GameObject* target : PointerTargetsTopFirst(world)) {
    auto rect = UiSystem::ScreenRect(*target, screenSize);
    if (rect && rect->Contains(point)) return target;
  }
  return nullptr;
}

void CollectElements(GameObject& object, const Canvas& canvas, std::vector<GameObject*>& out) {
  // Returning here drops the whole subtree, so an inactive parent hides its active children from
  // both drawing and hit testing.
  if (!object.activeSelf() || !object.IsAlive()) return;
  // The starting object carries `canvas` itself and passes; another canvas ends the branch, or its
  // elements would be listed twice, once here and once under their own canvas.
  if (const Canvas* own = object.GetComponent<Canvas>(); own != nullptr && own != &canvas) return;
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectElements(child->gameObject(), canvas, out);
}

}  // namespace

// NaN is caught first because std::clamp would hand it back unchanged.
void FilledImage::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

// pressed_ is left out on purpose and keeps its default of false. A new field has to be added to
// this list, or copies silently lose its value.
Button::Button(const Button& other)
    : Component(other),
      onClick(other.onClick),
      interactable(other.interactable),
      focusFirst(other.focusFirst),
      pressedTint(other.pressedTint),
      disabledTint(other.disabledTint) {}

// Not being interactable wins over being pressed; white leaves the multiplied colours as they are.
Color Button::CurrentTint() const {
  if (!interactable) return disabledTint;
  if (pressed_) return pressedTint;
  return Color{1, 1, 1, 1};
}

std::optional<Rect> UiSystem::ScreenRect(const GameObject& element, Vector2 screenSize) {
  const Canvas* canvas = CanvasOf(element);
  if (canvas == nullptr || canvas->mode != CanvasMode::ScreenSpace) return std::nullopt;
  Vector2 reference = canvas->referenceSize;
  // Guards the divisions below: a zero reference size or a zero scale would give no usable
  // rectangle.
  if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return std::nullopt;
  float scale = std::min(screenSize.x / reference.x, screenSize.y / reference.y);
  // Layout runs in reference pixels over the whole screen, then scales back. A 1080 x 2400 screen
  // with a 540 x 960 reference gives scale min(2, 2.5) = 2 and a canvas of 540 x 1200, so top
  // anchors reach the real top edge.
  Rect rect = ReferenceRect(element, canvas->gameObject(), Rect{{0, 0}, screenSize / scale});
  return Rect{rect.min * scale, rect.max * scale};
}

Canvas* UiSystem::CanvasOf(const GameObject& element) {
  for (const Transform* t = &element.transform(); t != nullptr; t = t->parent())
    if (Canvas* canvas = t->gameObject().GetComponent<Canvas>()) return canvas;
  return nullptr;
}

// One disabled canvas anywhere above hides the element, even when its nearest canvas is enabled.
// An element with no canvas above it passes if it is alive and active.
bool UiSystem::IsVisible(const GameObject& element) {
  if (!element.IsAlive() || !element.activeInHierarchy()) return false;
  for (const Transform* t = &element.transform(); t != nullptr; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (dynamic_cast<const Canvas*>(component.get()) != nullptr && !component->enabled()) return false;
  return true;
}

void UiSystem::Press(const World& world, Vector2 point, Vector2 screenSize) {
  // A press whose release never arrived would otherwise leave its button tinted as pressed.
  if (Button* previous = PressedButton().Get()) previous->pressed_ = false;
  PressedButton().Reset();
  GameObject* hit = TopmostHit(world, point, screenSize);
  Button* button = hit != nullptr ? ButtonFor(*hit) : nullptr;
  // Only the topmost hit is considered. A plain image or an unusable button there swallows the
  // press; the search does not go on to the elements beneath.
  if (button == nullptr || !Usable(*button)) return;
  button->pressed_ = true;
  PressedButton() = Handle<Button>(button);
}

void UiSystem::Release(Vector2 point, Vector2 screenSize) {
  Button* button = PressedButton().Get();
  // Emptied before any return and before the handler runs, so no path leaves an old press behind
  // for a later release.
  PressedButton().Reset();
  if (button == nullptr) return;
  button->pressed_ = false;
  if (!Usable(*button)) return;
  // The rectangle is worked out anew, since the button may have moved since the press. Only the
  // button's own rectangle matters, also when the press landed on a child reaching outside it.
  auto rect = ScreenRect(button->gameObject(), screenSize);
  if (rect && rect->Contains(point)) Click(*button);
}

void UiSystem::DispatchPointer(Engine& engine) {
  const InputState& input = engine.input();
  const bool down = input.pointerWentDown;
  const bool up = input.pointerWentUp;
  const Vector2 point = input.pointerPosition;
  const Vector2 screenSize = input.screenSize;
  // Both in one frame and still held: the old press ended before the new one began.
  if (down && up && input.pointerHeld) {
    // The release may run a handler that changes the panels; the press after it is tested against
    // the world as that handler left it.
    Release(point, screenSize);
    Press(engine.world(), point, screenSize);
    return;
  }
  // A tap that starts and ends within one frame needs this order: the release finds the button the
  // press has just stored.
  if (down) Press(engine.world(), point, screenSize);
  if (up) Release(point, screenSize);
}

bool UiSystem::PressButtonNamed(Engine& engine, const std::string& name) {
  for (GameObject* target : PointerTargetsTopFirst(engine.world())) {
    // Several elements may share the name, so the search goes on past those without a usable
    // button. Only a button on the element itself counts, not an ancestor's.
    if (target->name != name) continue;
    const Button* button = EnabledButtonOn(*target);
    if (button == nullptr || !Usable(*button)) continue;
    Click(*button);
    // Leaves at once: the handler may have destroyed objects that the target list still points to.
    return true;
  }
  return false;
}

bool UiSystem::Usable(const Button& button) { return button.interactable && IsVisible(button.gameObject()); }

void UiSystem::Click(const Button& button) {
  // A copy: the handler may replace onClick or destroy the button while it runs.
  auto click = button.onClick;
  if (click) click();
}

std::vector<Canvas*> UiSystem::ScreenCanvasesInDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  for (const auto& object : world.objects()) {
    // Templates and inactive objects are most of the world and show nothing: no component search.
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    Canvas* canvas = object->GetComponent<Canvas>();
    if (canvas != nullptr && canvas->mode == CanvasMode::ScreenSpace && IsVisible(*object))
      canvases.push_back(canvas);
  }
  // The sort has to be stable, so that canvases equal in order and depth keep the world's order.
  // Order decides before depth: a nested canvas with order 0 lies below its parent with order 1.
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return Depth(a->gameObject()) < Depth(b->gameObject());
  });
  return canvases;
}

std::vector<GameObject*> UiSystem::ElementsInDrawOrder(const Canvas& canvas) {
  std::vector<GameObject*> elements;
  CollectElements(canvas.gameObject(), canvas, elements);
  return elements;
}

}  // namespace platform
