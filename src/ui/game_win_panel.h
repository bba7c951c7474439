#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The level-passed panel.
class GameWinPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> gameWinCanvas;
  platform::Handle<platform::TextLabel> passedLevelTxt;

  void OnCanvas();
  void OffCanvas();
  // `level` is the 1-based number of the level just passed.
  void PassedLevel(int level);
};
