#pragma once
#include <string>

#include "platform/ads.h"
#include "platform/behaviour.h"
#include "platform/object.h"

// The ad service: starts the ad SDK, shows a rewarded video for the revive offer, pauses the game
// around the video and hands the reward to the game controller. Also picks the arena.
// A long-lived service.
class GoogleMobileAdsDemoScript : public platform::Behaviour {
 public:
  static inline platform::Handle<GoogleMobileAdsDemoScript> Instance;
  static inline std::string appKey;   // from the config file
  static inline std::string applink;  // the game's store page, from the config file

  // The scene-list position of the arena to load with the main scene: 2, 3 or 4, equally likely.
  int GetMap();
  // Shows a rewarded video when one is available; otherwise nothing happens.
  void Show_R();

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(platform::AdPlacement placement);
  void RewardedVideoAdShowFailedEvent(platform::AdError error);
  void RewardedVideoAdClickedEvent(platform::AdPlacement placement);
  void OnApplicationPause(bool isPaused);

 private:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  // Whether this is the one live copy: later copies make no subscription and no SDK call.
  bool IsTheService() const { return Instance == this; }
};
