#pragma once
#include "platform/objects/behaviour.h"

// The floating "+N" label: rises along its own up direction and goes once higher than 1 unit.
class EarnPoints : public platform::Behaviour {
 public:
  float speed = 0;

 private:
  void OnFrame() override;
};
