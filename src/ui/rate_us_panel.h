#pragma once
#include "platform/objects/animation.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The rate-us pop-up: offered once in the life of the installation, on its second level pass.
class RateUsPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> rateUsCanvas;
  platform::Handle<platform::Animation> rateUsAnim;  // its default clip opens the pop-up

  // Called on every level pass: counts it and opens the pop-up when the rule says so.
  void OnCanvas();
  void OffCanvas();
  void RateUsAnim();
  void RateUsClick();
};
