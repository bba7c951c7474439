#pragma once
#include <string>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

// The first time a kind of pickup lies in the arena in a game, its name floats over it for a few
// seconds and fades, so a new player knows what it is before shooting it; later ones of that
// kind come unnamed. The label takes no taps and covers no virus's label: it stands over the
// pickup, above the tablets' lane.
class PickupName : public platform::Behaviour {
 public:
  static constexpr float kShownSeconds = 3;  // real seconds: the name stays up through a pause
  static constexpr float kFadeSeconds = 0.6f;

  std::string title;
  platform::Handle<platform::Canvas> label;  // world-space, hidden until its first showing

 private:
  void OnStart() override;
  void OnFrame() override;
  // True once per kind and game: a game is the life of one power scheduler.
  bool FirstOfItsKind() const;

  float shownFor_ = -1;  // below 0: not shown
};
