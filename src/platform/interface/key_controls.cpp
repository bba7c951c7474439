/*
 * Turns key presses into turning, focus moves, confirm and back. Held keys last until Release,
 * while the other results gather from Press and last until the next BeginFrame. A frame therefore
 * goes BeginFrame, then presses and releases, then Write, which adds to what the state already
 * holds.
 */
#include "platform/interface/key_controls.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, Key>, 10> kNames = {{{"Left", Key::Left},
                                                                      {"Right", Key::Right},
                                                                      {"Up", Key::Up},
                                                                      {"Down", Key::Down},
                                                                      {"A", Key::A},
                                                                      {"D", Key::D},
                                                                      {"Tab", Key::Tab},
                                                                      {"Space", Key::Space},
                                                                      {"Enter", Key::Enter},
                                                                      {"Escape", Key::Escape}}};

// Shift reverses Tab only; the arrows keep their direction, and other keys move nothing.
std::optional<FocusMove> MoveOf(Key key, bool shift) {
  switch (key) {
    case Key::Tab: return shift ? FocusMove::Previous : FocusMove::Next;
    case Key::Left:
    case Key::Up: return FocusMove::Previous;
    case Key::Right:
    case Key::Down: return FocusMove::Next;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<Key> KeyControls::Named(std::string_view name) {
  for (const auto& [text, key] : kNames)
    if (text == name) return key;
  return std::nullopt;
}

void KeyControls::Press(Key key, bool shift, bool repeat) {
  held_.insert(key);
  if (auto move = MoveOf(key, shift)) moves_.push_back(*move);
  // A repeat never confirms by itself, nor does it undo a first press from the same frame. Focus
  // moves above do take repeats.
  if (key == Key::Space || key == Key::Enter) confirm_ = confirm_ || !repeat;
  if (key == Key::Escape) back_ = back_ || !repeat;
}

// Only the hold ends: a key pressed and released within one frame still delivers its move, confirm
// or back, but no turning.
void KeyControls::Release(Key key) { held_.erase(key); }

void KeyControls::BeginFrame() {
  moves_.clear();
  confirm_ = false;
  back_ = false;
}

void KeyControls::Write(InputState& state) const {
  auto held = [&](Key a, Key b) { return held_.contains(a) || held_.contains(b); };
  // Right and D together count once, and opposite keys cancel out: 1 - 1 = 0.
  const float turn = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  // Adds to the turn already in the state, so 0.5 plus a held Right is 1.5, clamped to 1. The
  // caller must reset aimTurn each frame, or a released key would go on turning.
  state.aimTurn = std::clamp(state.aimTurn + turn, -1.0f, 1.0f);
  state.focusMoves.insert(state.focusMoves.end(), moves_.begin(), moves_.end());
  state.confirmPressed = state.confirmPressed || confirm_;
  state.backPressed = state.backPressed || back_;
}

}  // namespace platform
