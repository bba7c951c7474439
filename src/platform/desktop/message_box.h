#pragma once
// A message the player must see before the game stops, when it stops before its window opens.
// Relies on: SDL2's simple message box, which needs no SDL_Init.
// Limits: without a display (headless, offscreen) nothing is shown; the caller prints the line too.
#include <string>

namespace platform {

class MessageBox {
 public:
  // Waits until the player closes the box.
  static void ShowError(const std::string& title, const std::string& text);
};

}  // namespace platform
