#pragma once
// Notices from the operating system to the game: the application was paused (lost focus) or
// resumed, and the user asked to quit.
#include "platform/objects/event.h"

namespace platform {

class Application {
 public:
  // true: paused; false: resumed.
  static inline Event<bool> PauseChanged;

  // The game asks to end the program once this frame is done (the back key on the main menu).
  static void Quit() { quitRequested_ = true; }
  // A new run in the same process (tests) starts without the old request.
  static void ClearQuit() { quitRequested_ = false; }
  static bool QuitRequested() { return quitRequested_; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace platform
