#pragma once
#include "platform/objects/behaviour.h"

// Lines the countdown badges up side by side, centred in the strip they share, in the order
// the runs opened them; a badge that goes leaves no gap.
class PowerBadgeSlot : public platform::Behaviour {
 public:
  float spacing = 84;  // reference pixels from one badge's centre to the next

 private:
  void OnStart() override { Place(); }
  void OnFrame() override { Place(); }
  void Place();
};
