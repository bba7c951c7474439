#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The game-over panel: the score of the lost game and how much of the target it reached.
class GameOverPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> gameOverCanvas;
  platform::Handle<platform::TextLabel> getScoreTxt;
  platform::Handle<platform::TextLabel> perCompletedTxt;

  void OnCanvas();
  void OffCanvas();
  void Score(float score);
  // Expects a target above 0.
  void PerCompleted(float score, int targetPoints);
};
