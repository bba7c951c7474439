#pragma once
#include "platform/objects/behaviour.h"

// Binds the game services' achievement check to the end of every game (passed or lost), when the
// stored kill counters have just grown. Lives in the main scene beside the menu.
class GameEndAchievements : public platform::Behaviour {
 public:
  void GameController_Gameover();

 private:
  void OnEnable() override;
  void OnDisable() override;
};
