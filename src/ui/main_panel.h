#pragma once
#include "platform/animation.h"
#include "platform/behaviour.h"
#include "platform/game_object.h"
#include "platform/object.h"
#include "platform/ui.h"

// The main menu: the stored high score, the start button and the switch icons.
class MainPanel : public platform::Behaviour {
 public:
  platform::Handle<platform::Canvas> mainCanvas;
  platform::Handle<platform::Button> lestStartGameBtn;
  platform::Handle<platform::TextLabel> highScoreText;
  platform::Handle<platform::Image> soundImage;
  platform::Handle<platform::Image> vibrateImage;
  platform::Handle<platform::GameObject> moreGamesObj;
  platform::Handle<platform::GameObject> shareObj;
  platform::Handle<platform::Animation> marketingAnimation;
  platform::Handle<platform::RawImage> marketingImage;

  void OnCanvas();
  void OffCanvas();
  void HighScoreView();
  // Keeps the greater of `score` and the stored high score; the label is left as it is.
  void HighScoreSet(float score);

 private:
  void OnStart() override;
};
