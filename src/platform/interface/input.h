#pragma once
// Input as the game reads it: the primary pointer (the left mouse button or the first finger)
// and the touches with their phases. Screen positions are pixels from the bottom-left corner,
// y up. The backend fills the state at the start of each frame; scripted input is queued and
// applied after it, so tests and the runner drive the game through the same path.
#include <functional>
#include <vector>

#include "platform/objects/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

struct InputState {
  bool pointerWentDown = false;  // this frame
  bool pointerHeld = false;
  bool pointerWentUp = false;  // this frame
  Vector2 pointerPosition{0, 0};
  std::vector<Touch> touches;
  bool backPressed = false;  // Escape, the Android back key
  Vector2 screenSize{540, 960};
};

class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointerUp();
  static Vector2 PointerPosition();
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool BackPressed();
  static Vector2 ScreenSize();
};

}  // namespace platform
