#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// Keeps the floating labels (virus life, "+N") readable and off the heads-up display: a label that
// would lie over one of its elements is hidden, and of labels that overlap on screen the one in
// front stays clear (points first, then the virus nearer the camera) while those behind it fade.
// Runs after the labels have moved, on the screen the player sees.
class LabelClearance : public platform::Behaviour {
 public:
  platform::Handle<platform::Canvas> hud;
  float behindAlpha = 0.25f;  // enough to see a pile is there, not enough to read through

 private:
  void OnFrame() override;
};
