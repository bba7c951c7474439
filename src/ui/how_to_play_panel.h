#pragma once
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The "How to play" page from the main menu: every pickup and hazard drawn with a line on what
// it does, and how to aim, pause and revive. One tap (or back) closes it.
class HowToPlayPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> howToPlayCanvas;

  void OnCanvas();
  void OffCanvas();
};
