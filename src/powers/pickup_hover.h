#pragma once
#include "platform/objects/behaviour.h"

// Holds a pickup's model at the height the tablets fly, wherever the placement put the pickup
// itself (its offset from the anchor may point below the floor or high above it); the pickup's
// tall collider catches the tablets at that height too.
class PickupHover : public platform::Behaviour {
 public:
  float height = 0.8f;

 private:
  void OnStart() override { Hold(); }
  void OnFrame() override { Hold(); }
  void Hold();
};
