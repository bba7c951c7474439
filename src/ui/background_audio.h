#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

// The background music; a long-lived service.
class BackgroundAudio : public platform::Behaviour {
 public:
  static inline platform::Handle<BackgroundAudio> instance;

 private:
  void OnCreate() override;
};
