#pragma once
// The phone's own services the game asks for: a short vibration and keeping the screen awake.
// Offers: Vibrate, the platform's standard short buzz (on desktop there is none, so it is only
// counted, which is what tests read; a page asks the browser's vibration call);
// SetScreenNeverSleeps, which is recorded and, once the video system runs, turns the screen saver
// off or back on. The window applies the recorded
// setting when it opens, since SDL turns the screen saver off by itself at start.
// Limits: main thread only; no vibration patterns or lengths.
#include <cstdint>

namespace platform {

class Device {
 public:
  static void Vibrate();
  static uint64_t VibrationCount();

  static void SetScreenNeverSleeps(bool value);
  static bool ScreenNeverSleeps();
  // Applies the recorded setting to the video system, if it runs.
  static void ApplyScreenSetting();
};

}  // namespace platform
