#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"

// A virus's floating life label: hovers over its target at a fixed height and faces the camera.
class WorldCanvas : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> target;
  float yPos = 0.35f;

 private:
  void OnFrame() override;
};
