#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The pause panel.
class PausePanel : public Panel {
 public:
  platform::Handle<platform::Canvas> mainCanvas;

  void OnCanvas();
  void OffCanvas();
  // The resume button: game time runs again and the heads-up display comes back.
  void TimeScale_One();
};
