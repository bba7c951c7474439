/*
 * Moves a single key focus through the usable buttons of one panel and clicks the focused one on
 * confirm. Each Dispatch builds the panel's button list afresh, checks the remembered button
 * against it, applies the frame's moves and stores the result. The state is one static holding a
 * handle and the ring flag; Focused reads it between dispatches.
 */
#include "platform/interface/ui_focus.h"

#include <algorithm>

#include "platform/interface/input.h"
#include "platform/interface/ui.h"
#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

namespace platform {
namespace {

struct FocusState {
  Handle<Button> current;
  bool ringShown = false;
};

FocusState& State() {
  static FocusState state;
  return state;
}

struct Placed {
  Button* button;
  Rect rect;
};

// Rows from the top, each left to right: a button whose centre lies within a row's first
// button's height joins that row.
std::vector<Button*> InReadingOrder(std::vector<Placed> placed) {
  // The y axis points up, so the largest max.y is the topmost button, and it leads the first row.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.rect.max.y > b.rect.max.y; });
  std::vector<Button*> ordered;
  for (std::size_t rowStart = 0; rowStart < placed.size();) {
    const Rect& leader = placed[rowStart].rect;
    // With a leader from y 100 to 200, a button from 90 to 190 has its centre at 140 and joins the
    // row; one from 20 to 120 has its centre at 70 and starts the next.
    std::size_t rowEnd = rowStart + 1;
    while (rowEnd < placed.size() && placed[rowEnd].rect.center().y >= leader.min.y) ++rowEnd;
    // `leader` refers to a slot in `placed`, which this sort may fill with another button, so it
    // must not be read afterwards.
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(rowStart), placed.begin() + static_cast<std::ptrdiff_t>(rowEnd),
                     [](const Placed& a, const Placed& b) { return a.rect.min.x < b.rect.min.x; });
    for (std::size_t i = rowStart; i < rowEnd; ++i) ordered.push_back(placed[i].button);
    rowStart = rowEnd;
  }
  return ordered;
}

std::vector<Placed> UsableButtonsOf(const Canvas& canvas, Vector2 screenSize) {
  std::vector<Placed> placed;
  for (GameObject* element : UiSystem::ElementsInDrawOrder(canvas)) {
    Button* button = element->GetComponent<Button>();
    if (button == nullptr || !button->enabled() || !UiSystem::Usable(*button)) continue;
    if (auto rect = UiSystem::ScreenRect(*element, screenSize)) placed.push_back({button, *rect});
  }
  return placed;
}

// Needs a non-empty group; Dispatch returns earlier when there is none.
Button* FirstOf(const std::vector<Button*>& group) {
  auto first = std::find_if(group.begin(), group.end(), [](const Button* b) { return b->focusFirst; });
  return first != group.end() ? *first : group.front();
}

Button* Moved(const std::vector<Button*>& group, Button* from, FocusMove move) {
  const auto at = std::find(group.begin(), group.end(), from) - group.begin();
  const auto size = static_cast<std::ptrdiff_t>(group.size());
  // Stepping back adds size - 1 instead of subtracting, so the remainder is never negative: from
  // index 0 of 3, (0 + 2) % 3 = 2. `from` has to be in the group.
  const auto next = (at + (move == FocusMove::Next ? 1 : size - 1)) % size;
  return group[static_cast<std::size_t>(next)];
}

}  // namespace

std::vector<Button*> UiFocus::Group(const World& world, Vector2 screenSize) {
  auto canvases = UiSystem::ScreenCanvasesInDrawOrder(world);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    std::vector<Placed> placed = UsableButtonsOf(**canvas, screenSize);
    if (placed.empty()) continue;
    // Ends the search instead of going on, or the keys would reach buttons on a panel beneath this
    // one.
    if (!(*canvas)->keyFocus) return {};
    return InReadingOrder(std::move(placed));
  }
  return {};
}

bool UiFocus::Dispatch(Engine& engine) {
  const InputState& input = engine.input();
  FocusState& state = State();
  if (input.pointerWentDown) state.ringShown = false;
  const std::vector<Button*> group = Group(engine.world(), input.screenSize);
  if (group.empty()) {
    state.current.Reset();
    return false;
  }
  const bool keyed = !input.focusMoves.empty() || input.confirmPressed;
  // With the ring shown the work goes on even without a key, so the focus jumps to a new panel's
  // button as soon as the old one leaves the group.
  if (!keyed && !state.ringShown) return true;
  Button* current = state.current.Get();
  const bool kept = current != nullptr && std::find(group.begin(), group.end(), current) != group.end();
  // The first press on a new panel shows where the focus is; it does not move it yet.
  std::size_t movesLeft = input.focusMoves.size();
  if (!kept || !state.ringShown) {
    current = FirstOf(group);
    movesLeft = movesLeft > 0 ? movesLeft - 1 : 0;
  }
  // Skips the move spent on showing the ring: two Next moves with the ring hidden run only the
  // second, ending on the button after the first one. A confirm alone clicks the starting button
  // straight away.
  for (std::size_t i = input.focusMoves.size() - movesLeft; i < input.focusMoves.size(); ++i)
    current = Moved(group, current, input.focusMoves[i]);
  // Stored before the click, so a handler that calls Reset has the last word.
  state.current = Handle<Button>(current);
  state.ringShown = true;
  if (input.confirmPressed) UiSystem::Click(*current);
  return true;
}

Button* UiFocus::Focused() {
  const FocusState& state = State();
  Button* current = state.current.Get();
  if (!state.ringShown || current == nullptr || !UiSystem::Usable(*current)) return nullptr;
  return current;
}

void UiFocus::Reset() { State() = FocusState{}; }

}  // namespace platform
