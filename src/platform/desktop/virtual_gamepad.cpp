/*
 * Plugs a virtual SDL joystick in as a game controller and lets code press its buttons and move
 * its left stick. The constructor goes step by step and records how far it got in subsystem_,
 * deviceIndex_ and joystick_, and the destructor undoes just those steps. When a step fails,
 * problem_ says why, joystick_ stays null and the setters do nothing.
 */
#include "platform/desktop/virtual_gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<std::string_view, VirtualGamepad::Button>, 7> kNames = {{
    {"A", VirtualGamepad::Button::A},
    {"B", VirtualGamepad::Button::B},
    {"Start", VirtualGamepad::Button::Start},
    {"Up", VirtualGamepad::Button::Up},
    {"Down", VirtualGamepad::Button::Down},
    {"Left", VirtualGamepad::Button::Left},
    {"Right", VirtualGamepad::Button::Right},
}};

SDL_GameControllerButton SdlButton(VirtualGamepad::Button button) {
  switch (button) {
    case VirtualGamepad::Button::A: return SDL_CONTROLLER_BUTTON_A;
    case VirtualGamepad::Button::B: return SDL_CONTROLLER_BUTTON_B;
    case VirtualGamepad::Button::Start: return SDL_CONTROLLER_BUTTON_START;
    case VirtualGamepad::Button::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case VirtualGamepad::Button::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case VirtualGamepad::Button::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case VirtualGamepad::Button::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  }
  return SDL_CONTROLLER_BUTTON_INVALID;
}

// Clamping comes first because converting a float outside the int16_t range is undefined. Then -1
// gives -32767, and 0.5 gives 16383, the fraction being cut off.
int16_t AxisValue(float value) { return static_cast<int16_t>(std::clamp(value, -1.0f, 1.0f) * 32767.0f); }

}  // namespace

std::optional<VirtualGamepad::Button> VirtualGamepad::Named(std::string_view name) {
  for (const auto& [text, button] : kNames)
    if (text == name) return button;
  return std::nullopt;
}

VirtualGamepad::VirtualGamepad() {
  // SDL drops a pad's events while no window of ours has the focus, as an offscreen one never does.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    problem_ = std::string("SDL's game controllers cannot start: ") + SDL_GetError();
    return;
  }
  subsystem_ = true;
  // The full axis and button counts let the setters use SDL's controller enum values directly as
  // axis and button indexes.
  deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
  if (deviceIndex_ >= 0) joystick_ = SDL_JoystickOpen(deviceIndex_);
  // Covers a failed attach as well as a failed open, since a negative index leaves joystick_ null.
  if (joystick_ == nullptr) problem_ = std::string("no virtual joystick: ") + SDL_GetError();
}

VirtualGamepad::~VirtualGamepad() {
  if (joystick_ != nullptr) {
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(deviceIndex_);
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void VirtualGamepad::SetButton(Button button, bool down) {
  if (joystick_ != nullptr) SDL_JoystickSetVirtualButton(joystick_, SdlButton(button), down ? 1 : 0);
}

void VirtualGamepad::SetStick(Vector2 stick) {
  if (joystick_ == nullptr) return;
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(stick.x));
  // SDL's stick axis grows downwards, so y is negated: a stick at (0, 1) writes -32767.
  SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-stick.y));
}

}  // namespace platform
