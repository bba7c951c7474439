#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

// The sound-effects manager of the main scene.
class AudioManger : public platform::Behaviour {
 public:
  static inline platform::Handle<AudioManger> instance;

 private:
  void OnCreate() override { instance = this; }
};
