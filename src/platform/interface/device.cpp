/*
 * Counts vibration requests on every platform and records whether the screen should stay awake,
 * passing that on to SDL when its video system runs.
 */
#include "platform/interface/device.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
constexpr int kVibrationMs = 100;
#endif

struct DeviceState {
  uint64_t vibrations = 0;
  bool screenNeverSleeps = false;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

// A phone's browser buzzes through the page's vibration call, where it has one.
void Device::Vibrate() {
  ++State().vibrations;
#ifdef __EMSCRIPTEN__
  EM_ASM({
    if (navigator.vibrate) navigator.vibrate($0);
  }, kVibrationMs);
#endif
}

uint64_t Device::VibrationCount() { return State().vibrations; }

void Device::SetScreenNeverSleeps(bool value) {
  State().screenNeverSleeps = value;
  ApplyScreenSetting();
}

bool Device::ScreenNeverSleeps() { return State().screenNeverSleeps; }

void Device::ApplyScreenSetting() {
  // Before video starts the setting is only recorded, so this must be called again once the video
  // system is up.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (State().screenNeverSleeps)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace platform
