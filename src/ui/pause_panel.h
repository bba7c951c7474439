#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

// The pause panel.
class PausePanel : public platform::Behaviour {
 public:
  platform::Handle<platform::Canvas> mainCanvas;

  void OnCanvas();
  void OffCanvas();
  // The resume button: game time runs again and the heads-up display comes back.
  void TimeScale_One();
};
