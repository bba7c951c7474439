#pragma once
// What the keys mean to the game, whichever keyboard they come from (SDL's, or a play script's).
// Offers: presses and releases of the keys the game knows, and this frame's result written into
// the input: the turning keys held (arrows left and right, A and D; both ways at once cancel),
// focus moves (Tab forwards, Shift+Tab back, the arrows in reading order; a held key's repeats
// move again), confirm (Space, Enter) and back (Escape, not on repeats).
// Limits: one keyboard; a key released in the frame it went down still counts as pressed.
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "platform/interface/input.h"

namespace platform {

enum class Key { Left, Right, Up, Down, A, D, Tab, Space, Enter, Escape };

class KeyControls {
 public:
  // The key a script names: "Left", "Right", "Up", "Down", "A", "D", "Tab", "Space", "Enter", "Escape".
  static std::optional<Key> Named(std::string_view name);

  void Press(Key key, bool shift, bool repeat);
  void Release(Key key);
  // A new frame: the last frame's presses are spent; held keys stay held.
  void BeginFrame();
  // Adds this frame's keys to what the input already holds.
  void Write(InputState& state) const;

 private:
  std::set<Key> held_;
  std::vector<FocusMove> moves_;
  bool confirm_ = false;
  bool back_ = false;
};

}  // namespace platform
