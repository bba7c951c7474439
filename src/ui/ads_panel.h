#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/interface/ui.h"
#include "ui/panel.h"

// The revive offer after a loss: a watch-video button and a 10 s countdown in game time, which
// closes to the game-over panel when it runs out. Taken once per game ("AdsVideo").
class AdsPanel : public Panel {
 public:
  platform::Handle<platform::Canvas> adsCanvas;
  platform::Handle<platform::FilledImage> adsTimer;

  void OnCanvas();
  void OffCanvas();
  void StopAll();
  void WatchVideoClick();
  // From the opening until the panel is closed; a reward outside this window is not for us.
  bool IsOfferOpen() const { return offerOpen_; }

 private:
  static constexpr float kCountdownSeconds = 10;

  platform::Routine AdsTimer();
  void CloseToGameOver();

  float timer = kCountdownSeconds;
  bool offerOpen_ = false;
};
