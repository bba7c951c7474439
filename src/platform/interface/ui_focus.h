#pragma once
// The key focus: which button of the topmost panel Space, Enter or a gamepad's A presses.
// Offers: Dispatch, run with the frame's input after the pointer's, which moves the focus
// through the panel's usable buttons in reading order (rows from the top, each left to right;
// the ends wrap) and presses the focused one on confirm; Focused, the button to draw the focus
// ring around. The focus starts on the panel's `focusFirst` button, else its first one. The
// ring shows from the first key or gamepad press and hides at the next pointer press, so a
// finger or a mouse never sees it.
// The panel is the topmost visible screen canvas with a usable button; when that canvas has
// `keyFocus` off (the heads-up display during play) nothing takes the focus and the keys only play.
// Limits: main thread only; one focus for the whole screen.
#include <vector>

#include "platform/objects/math.h"

namespace platform {

class Button;
class Engine;
class World;

class UiFocus {
 public:
  // True when a panel takes the keys this frame.
  static bool Dispatch(Engine& engine);
  // nullptr while the ring is hidden or its button cannot be pressed.
  static Button* Focused();
  // The buttons the keys move through now, in their order.
  static std::vector<Button*> Group(const World& world, Vector2 screenSize);
  // Forgets the focus, as a fresh start of the program has it.
  static void Reset();
};

}  // namespace platform
