#pragma once
// Input as the game reads it: the primary pointer (the left mouse button or the first finger)
// and the touches with their phases; the keys and the gamepad as turning, an aim on screen,
// focus moves, confirm, back and pause. Screen positions are pixels from the bottom-left corner,
// y up. The backend fills the state at the start of each frame; scripted input is queued and
// applied after it, so tests and the runner drive the game through the same path.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/math.h"

namespace platform {

// A press that moves the key focus through a panel's buttons, in reading order.
enum class FocusMove { Previous, Next };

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
  bool backPressed = false;  // Escape, the Android back key, the gamepad's B
  // The keyboard's text this frame: what was typed (UTF-8), Backspaces, Return.
  std::string typedText;
  int erasedCharacters = 0;
  bool enterPressed = false;
  Vector2 screenSize{540, 960};
  float aimTurn = 0;                // held turning keys: -1 (to the left) to 1 (to the right)
  std::optional<Vector2> aimStick;  // the gamepad's left stick out of its dead zone: a screen direction, y up
  std::vector<FocusMove> focusMoves;  // this frame's, key repeats included
  bool confirmPressed = false;        // Space, Enter, the gamepad's A
  bool pausePressed = false;          // the gamepad's Start
};

class Input {
 public:
  static bool GetPointerDown();
  static bool GetPointerUp();
  static Vector2 PointerPosition();
  static int TouchCount();
  static Touch GetTouch(int index);
  static bool BackPressed();
  static const std::string& TypedText();
  static int ErasedCharacters();
  static bool EnterPressed();
  static Vector2 ScreenSize();
  static float AimTurn();
  static std::optional<Vector2> AimStick();
  static bool PausePressed();
};

}  // namespace platform
