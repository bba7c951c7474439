#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The first game's hint: "TAP TO AIM" and a tapping finger over the arena, shown while the
// heads-up display is up, until the player's first tap on the arena in running game time (the
// pause button is no aim) or the first level passed. Then it is stored and never shown again, on any later game or start.
// It steps aside while a virus walks under it: the hint must never hide what it asks to aim at.
class AimHint : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> hint;  // the label and the finger, part of the display
  platform::Handle<platform::Canvas> hud;
  platform::Handle<platform::Canvas> passed;    // the level-passed panel

 private:
  void OnStart() override;
  void OnFrame() override;
  void Dismiss();
  bool AVirusUnder() const;

  bool done_ = false;
};
