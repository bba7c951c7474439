/*
 * Answers each query straight from the current engine's input state and keeps nothing itself, so
 * an engine must be current before any of these calls.
 */
#include "platform/interface/input.h"

#include "platform/objects/engine.h"

namespace platform {
namespace {
const InputState& State() { return Engine::Current().input(); }
}  // namespace

bool Input::GetPointerDown() { return State().pointerWentDown; }
bool Input::GetPointerUp() { return State().pointerWentUp; }
Vector2 Input::PointerPosition() { return State().pointerPosition; }
int Input::TouchCount() { return static_cast<int>(State().touches.size()); }
Touch Input::GetTouch(int index) {
  const auto& touches = State().touches;
  // The negative test comes first because the cast would turn -1 into a huge index. The default
  // Touch returned here reads as finger 0 beginning at (0, 0), so callers need TouchCount to tell
  // it from a real one.
  if (index < 0 || static_cast<std::size_t>(index) >= touches.size()) return {};
  return touches[static_cast<std::size_t>(index)];
}
bool Input::BackPressed() { return State().backPressed; }
const std::string& Input::TypedText() { return State().typedText; }
int Input::ErasedCharacters() { return State().erasedCharacters; }
bool Input::EnterPressed() { return State().enterPressed; }
Vector2 Input::ScreenSize() { return State().screenSize; }
float Input::AimTurn() { return State().aimTurn; }
std::optional<Vector2> Input::AimStick() { return State().aimStick; }
bool Input::PausePressed() { return State().pausePressed; }

}  // namespace platform
