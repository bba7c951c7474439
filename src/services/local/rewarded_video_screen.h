#pragma once
#include <memory>
#include <vector>

#include "platform/outside/ads.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/interface/ui.h"

// The full-screen stand-in for a rewarded video on builds without an ad network: a dark
// backdrop with drifting shapes, a "Reward in N" countdown and a close button "✕" that appears
// once the reward is earned. Game time stands still while a video plays, so everything here
// runs on real time. Back (Escape) closes it early, without the reward; tapping the picture
// counts as a click on the ad. It lives on a persistent object and is reused for every show.
class RewardedVideoScreen : public platform::Behaviour {
 public:
  static constexpr float kVideoSeconds = 5;
  // A new video is ready this long after the last one closed.
  static constexpr float kReloadSeconds = 3;
  // After the reward the video closes by itself if the player does not, so it can never stay up.
  static constexpr float kLingerSeconds = 3;
  static constexpr int kSortingOrder = 1000;
  static inline const platform::AdPlacement kReward{1, "Revive"};

  // What the provider and the screen both see; the provider may go before the screen does.
  struct Shared {
    bool available = false;
    bool applicationPaused = false;
  };
  std::shared_ptr<Shared> shared = std::make_shared<Shared>();

  void Play();
  void Close();

 private:
  void OnCreate() override;
  void OnFrame() override;
  platform::Routine Countdown();
  platform::Routine Reload();
  void Build();
  void ShowCountdown(float remaining);
  void MoveShapes();

  platform::Handle<platform::Canvas> canvas_;
  platform::Handle<platform::TextLabel> countdownLabel_;
  platform::Handle<platform::GameObject> closeButton_;
  std::vector<platform::Handle<platform::UiRect>> shapes_;
  platform::RoutineHandle countdown_;
  bool playing_ = false;
};
