#pragma once
#include <string>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The heads-up display: level label, score bar, health bar and the place for power badges.
class LevelFillBarPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> levelFillBarCanvas;
  platform::Handle<platform::FilledImage> levelFill;
  platform::Handle<platform::TextLabel> levelText;
  platform::Handle<platform::TextLabel> scoreText;
  platform::Handle<platform::GameObject> powerTimerParent;
  platform::Handle<platform::FilledImage> playerHealthFill;
  platform::Handle<platform::TextLabel> playerHealthText;

  void OnCanvas();
  void OffCanvas();
  void Level(std::string level);
  void Score(float score);
  // The pause button: stops game time and swaps this display for the pause panel.
  void TimeScale_Zero();
};
