#pragma once
// The back key (Escape on the desktop) and leaving the game: the topmost panel shown does what its
// rules say (see Panel and where each panel is built). Screens of the SDKs (videos,
// leaderboards) lie above the game's panels and answer the back key themselves; their notices (a
// sign-in banner) take no keys. A gamepad's Start does what back does where the panel says so.
#include <vector>

#include "platform/objects/behaviour.h"
#include "ui/panel.h"

class InterruptionHandler : public platform::Behaviour {
 public:
  // Canvases at or above this order belong to the SDKs' own screens.
  static constexpr int kSdkScreenOrder = 100;

  void Back();
  void StartButton();
  void ApplicationPaused(bool paused);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  bool SdkScreenOpen() const;

  std::vector<platform::Handle<Panel>> panels_;
};
