#pragma once
#include <array>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The ring around the button that Space, Enter or a gamepad's A would press: four bars on a
// canvas of their own above every panel, shown only while the key focus is.
class FocusRing : public platform::Behaviour {
 public:
  static constexpr float kThickness = 5;  // reference pixels: reads on a phone at arm's length
  static constexpr float kGap = 5;        // between the button's edge and the ring

  platform::Handle<platform::Canvas> canvas;
  std::array<platform::Handle<platform::UiRect>, 4> bars;  // bottom, top, left, right

 private:
  void OnFrame() override;
};
