#include "platform/interface/device.h"

#include <SDL.h>

namespace platform {
namespace {

struct DeviceState {
  uint64_t vibrations = 0;
  bool screenNeverSleeps = false;
};

DeviceState& State() {
  static DeviceState state;
  return state;
}

}  // namespace

void Device::Vibrate() { ++State().vibrations; }

uint64_t Device::VibrationCount() { return State().vibrations; }

void Device::SetScreenNeverSleeps(bool value) {
  State().screenNeverSleeps = value;
  ApplyScreenSetting();
}

bool Device::ScreenNeverSleeps() { return State().screenNeverSleeps; }

void Device::ApplyScreenSetting() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (State().screenNeverSleeps)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

}  // namespace platform
