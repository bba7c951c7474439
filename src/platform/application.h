#pragma once
// Notices from the operating system to the game: the application was paused (lost focus) or
// resumed, and the user asked to quit.
#include "platform/event.h"

namespace platform {

class Application {
 public:
  // true: paused; false: resumed.
  static inline Event<bool> PauseChanged;
};

}  // namespace platform
