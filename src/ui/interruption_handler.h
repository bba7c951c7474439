#pragma once
// What a player expects of the back key (Escape on the desktop) and of leaving the game: back
// pauses a running game, resumes a paused one, closes the rate-us pop-up and quits only from the
// main menu; losing focus while playing pauses as the pause button does. Screens of the SDKs
// (videos, leaderboards) lie above the game's panels and answer the back key themselves; their
// notices (a sign-in banner) take no keys.
#include "platform/objects/behaviour.h"

class InterruptionHandler : public platform::Behaviour {
 public:
  // Canvases at or above this order belong to the SDKs' own screens.
  static constexpr int kSdkScreenOrder = 100;

  void Back();
  void ApplicationPaused(bool paused);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  bool SdkScreenOpen() const;
  static bool Playing();
};
