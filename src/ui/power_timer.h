#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

// The countdown badge of a running power; the power's run writes the seconds left.
class PowerTimer : public platform::Behaviour {
 public:
  platform::Handle<platform::TextLabel> timerTxt;
};
