#pragma once
#include "platform/objects/behaviour.h"

// The boot scene's one behaviour: waits, then loads the main scene as the only scene.
class Loading : public platform::Behaviour {
 public:
  float timer = 1.5f;  // seconds of scaled game time

 private:
  void OnStart() override;
  platform::Routine BootRoutine();
};
