/*
 * Keeps a table of open pads, updated event by event, and folds it into one player's input. Within
 * a frame, BeginFrame comes first, then Feed for each event, then Write, which adds to a state
 * that SdlInput::Write has already reset. Stick and d-pad holds persist across frames because SDL
 * reports only changes, while presses and focus moves last one frame.
 */
#include "platform/desktop/sdl_gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/objects/log.h"

namespace platform {
namespace {

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float AxisValue(int16_t raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

std::string NameOf(SDL_GameController* controller) {
  const char* name = SDL_GameControllerName(controller);
  return name != nullptr ? name : "an unnamed pad";
}

}  // namespace

// The pads close before the subsystem that owns them stops.
SdlGamepads::~SdlGamepads() {
  CloseAll();
  if (ownSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Emptying the map makes a second call harmless: SdlBackend's destructor calls this before it
// stops SDL, and the destructor here calls it again.
void SdlGamepads::CloseAll() {
  for (auto& [instance, pad] : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
}

void SdlGamepads::BeginFrame() {
  moves_.clear();
  confirm_ = false;
  back_ = false;
  pause_ = false;
}

void SdlGamepads::Feed(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; in the other pad events it is the instance id
      // that keys pads_.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(event.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (auto pad = pads_.find(event.caxis.which); pad != pads_.end()) {
        // SDL's y grows downwards; the screen's grows up.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->second.stick.x = AxisValue(event.caxis.value);
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->second.stick.y = -AxisValue(event.caxis.value);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

// Safe to call repeatedly: the subsystem starts once, and after a failed start the next call tries
// again.
void SdlGamepads::PumpOwnEvents() {
  if (!ownSubsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
      Log::Error(std::string("gamepad: SDL's game controllers cannot start: ") + SDL_GetError());
      return;
    }
    ownSubsystem_ = true;
  }
  // SDL_PeepEvents does not gather new events by itself, so they are pumped first; events outside
  // the requested range stay queued.
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) Feed(event);
}

void SdlGamepads::Write(InputState& state) const {
  for (const auto& [instance, pad] : pads_) {
    // The length of the stick's vector decides, not each axis: (0.2, 0.2) measures about 0.28 and
    // is ignored, (0.3, 0.1) about 0.32 and counts. With several pads pushed, the highest instance
    // id wins.
    if (std::hypot(pad.stick.x, pad.stick.y) >= kDeadZone) state.aimStick = pad.stick;
    const float turn = (pad.dpadRight ? 1.0f : 0.0f) - (pad.dpadLeft ? 1.0f : 0.0f);
    // Turns add up with what the state already holds, so two sources turning right still give 1,
    // and opposite ones cancel.
    state.aimTurn = std::clamp(state.aimTurn + turn, -1.0f, 1.0f);
  }
  state.focusMoves.insert(state.focusMoves.end(), moves_.begin(), moves_.end());
  state.confirmPressed = state.confirmPressed || confirm_;
  state.backPressed = state.backPressed || back_;
  state.pausePressed = state.pausePressed || pause_;
}

void SdlGamepads::Open(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (controller == nullptr) {
    Log::Warning(std::string("gamepad: cannot open it: ") + SDL_GetError());
    return;
  }
  const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  // SDL announces a pad opened at start-up once more; the first opening is the one kept.
  if (pads_.contains(instance)) {
    // SDL counts openings of the same pad, so this gives back only the extra one.
    SDL_GameControllerClose(controller);
    return;
  }
  pads_[instance] = Pad{controller};
  Log::Info("gamepad: " + NameOf(controller) + " connected");
}

void SdlGamepads::Close(int32_t instance) {
  auto pad = pads_.find(instance);
  if (pad == pads_.end()) return;
  // The name is read while the controller is still open. Erasing the entry also drops its held
  // stick and d-pad, so an unplugged pad stops turning.
  Log::Info("gamepad: " + NameOf(pad->second.controller) + " disconnected");
  SDL_GameControllerClose(pad->second.controller);
  pads_.erase(pad);
}

void SdlGamepads::Button(int32_t instance, uint8_t button, bool down) {
  auto pad = pads_.find(instance);
  if (pad == pads_.end()) return;
  switch (button) {
    // A release never clears the flag, so a press and release within one frame still counts.
    case SDL_CONTROLLER_BUTTON_A: confirm_ = confirm_ || down; break;
    case SDL_CONTROLLER_BUTTON_B: back_ = back_ || down; break;
    case SDL_CONTROLLER_BUTTON_START: pause_ = pause_ || down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (down) moves_.push_back(FocusMove::Previous);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (down) moves_.push_back(FocusMove::Next);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      // The hold follows both press and release, but the focus move comes only from the press: a
      // tap inside one frame moves the focus without turning.
      pad->second.dpadLeft = down;
      if (down) moves_.push_back(FocusMove::Previous);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      pad->second.dpadRight = down;
      if (down) moves_.push_back(FocusMove::Next);
      break;
    default: break;
  }
}

}  // namespace platform
