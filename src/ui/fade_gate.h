#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// Keeps a faded-out element from taking taps: its content is active only while `graphic` shows
// (alpha above zero). Interface clips animate alpha, not layout, so a banner faded away by its
// closing clip would otherwise still catch presses where it used to be.
class FadeGate : public platform::Behaviour {
 public:
  platform::Handle<platform::RawImage> graphic;
  platform::Handle<platform::GameObject> content;

 private:
  void OnFrame() override;
};
