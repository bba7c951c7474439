#pragma once
// The buttons a page lays over the game (full screen, in web/index.html) belong to the main menu:
// shown while it is, hidden in play, where they would cover the arena.
// Relies on: the main scene's registry. Limits: on the desktop it only follows the menu; only a
// page has buttons to tell.
#include <optional>

class PageMenuButtons {
 public:
  // Before each frame: tells the page when the menu comes or goes.
  void BeforeFrame();

 private:
  static bool MenuShown();

  std::optional<bool> told_;
};
