/*
 * Clears the one-frame input, the touches and the aim at each poll, but leaves pointerHeld,
 * pointerPosition and screenSize, which carry over between frames.
 */
#include "platform/headless/null_backend.h"

#include "platform/interface/input.h"

namespace platform {

void NullBackend::PollInput(InputState& input) {
  input.pointerWentDown = false;
  input.pointerWentUp = false;
  input.backPressed = false;
  input.typedText.clear();
  input.erasedCharacters = 0;
  input.enterPressed = false;
  input.touches.clear();
  input.aimTurn = 0;
  input.aimStick.reset();
  input.focusMoves.clear();
  input.confirmPressed = false;
  input.pausePressed = false;
}

}  // namespace platform
