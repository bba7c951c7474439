#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The countdown badge of a running power; the power's run writes the seconds left.
class PowerTimer : public platform::Behaviour {
 public:
  platform::Handle<platform::TextLabel> timerTxt;
  // The power's picture; the run that opens the badge sets it.
  platform::Handle<platform::Image> iconImg;
};
