#pragma once
#include "platform/objects/behaviour.h"

// How often the window draws: every frame while a game runs; half as often on the screens whose
// only motion is small (the menu's turning character, an end card over the arena's drifting
// dust, the revive offer's countdown, a stopped game under the pause panel or a video). Half the
// frames there look the same to a player and cost half the battery.
class FramePacing : public platform::Behaviour {
 public:
  static constexpr int kCalmFramesPerSecond = 30;

  void OnFrame() override;
  void OnDisable() override;

 private:
  static bool CalmScreen();
};
