/*
 * Adds one handler to each of eight rewarded-video events when built and removes them when
 * destroyed, turning each event into a short text in `events` that a test can compare as a list.
 */
#pragma once
// Writes down every rewarded-video event of the ad SDK, in the order they arrive, while alive.
#include <string>
#include <vector>

#include "platform/outside/ads.h"

namespace fixtures {

class AdEventRecorder {
 public:
  // The address of the recorder is the key the handlers are added under, which lets the destructor
  // remove them without touching those of other listeners.
  AdEventRecorder() {
    using platform::Ads;
    Ads::RewardedVideoAdOpened.Add(this, [this] { events.push_back("opened"); });
    Ads::RewardedVideoAdStarted.Add(this, [this] { events.push_back("started"); });
    Ads::RewardedVideoAdEnded.Add(this, [this] { events.push_back("ended"); });
    Ads::RewardedVideoAdRewarded.Add(this, [this](platform::AdPlacement p) {
      // A reward of {2, "Coins"} is kept as "rewarded 2 Coins".
      events.push_back("rewarded " + std::to_string(p.rewardAmount) + " " + p.rewardName);
    });
    Ads::RewardedVideoAdClosed.Add(this, [this] { events.push_back("closed"); });
    Ads::RewardedVideoAvailabilityChanged.Add(this, [this](bool available) {
      events.push_back(available ? "available" : "unavailable");
    });
    Ads::RewardedVideoAdShowFailed.Add(this, [this](platform::AdError e) {
      events.push_back("failed " + std::to_string(e.code) + " " + e.description);
    });
    Ads::RewardedVideoAdClicked.Add(this, [this](platform::AdPlacement p) { events.push_back("clicked " + p.rewardName); });
  }
  // Needs one Remove for each Add above: the events outlive the recorder, and a handler left
  // behind would write into a destroyed vector.
  ~AdEventRecorder() {
    using platform::Ads;
    Ads::RewardedVideoAdOpened.Remove(this);
    Ads::RewardedVideoAdStarted.Remove(this);
    Ads::RewardedVideoAdEnded.Remove(this);
    Ads::RewardedVideoAdRewarded.Remove(this);
    Ads::RewardedVideoAdClosed.Remove(this);
    Ads::RewardedVideoAvailabilityChanged.Remove(this);
    Ads::RewardedVideoAdShowFailed.Remove(this);
    Ads::RewardedVideoAdClicked.Remove(this);
  }
  // The handlers hold `this`, so a copy would receive no events of its own.
  AdEventRecorder(const AdEventRecorder&) = delete;
  AdEventRecorder& operator=(const AdEventRecorder&) = delete;

  std::vector<std::string> events;
};

}  // namespace fixtures
