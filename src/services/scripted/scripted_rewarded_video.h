#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"

// A provider whose answers the test decides: whether a video is available and how the next
// show goes. A show raises its first events at once (opened and started, or the failure) and
// the rest when the test calls Finish, so the test can look at the game while the video plays.
// It records what the ad service asked of it.
class ScriptedRewardedVideo : public platform::RewardedVideoProvider {
 public:
  enum class Outcome { Reward, CloseEarly, Fail };

  // Raises the availability event, as a network does when a video loads or is used up.
  void SetAvailable(bool available);
  void SetNextOutcome(Outcome outcome) { outcome_ = outcome; }
  void SetFailure(platform::AdError error) { failure_ = std::move(error); }
  void SetReward(platform::AdPlacement placement) { reward_ = std::move(placement); }
  // Ends the video that plays: ended, rewarded and closed, or closed alone.
  void Finish();

  std::string Name() const override { return "scripted"; }
  void Initialize(const std::string& appKey) override { initializedWith.push_back(appKey); }
  bool IsAvailable() const override { return available_; }
  void Show() override;
  void SetApplicationPaused(bool paused) override { pauseNotices.push_back(paused); }

  bool playing() const { return playing_; }

  std::vector<std::string> initializedWith;
  std::vector<bool> pauseNotices;
  int shows = 0;

 private:
  bool available_ = false;
  bool playing_ = false;
  Outcome outcome_ = Outcome::Reward;
  platform::AdError failure_{509, "No ads to show"};
  platform::AdPlacement reward_{1, "Revive"};
};
