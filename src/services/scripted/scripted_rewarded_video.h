#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/outside/ads.h"

// A provider whose answers the test decides: whether a video is available and how the next
// show goes. A show raises its first events at once (opened and started, or the failure) and
// the rest when the test calls Finish, so the test can look at the game while the video plays.
// A reward may also come after the close, as some networks send it from their server.
// It records what the ad service asked of it.
class ScriptedRewardedVideo : public platform::RewardedVideoProvider {
 public:
  // RewardAfterClose: ended and closed at Finish, the reward only at PayLateReward.
  enum class Outcome { Reward, CloseEarly, Fail, RewardAfterClose };

  // Raises the availability event, as a network does when a video loads or is used up.
  void SetAvailable(bool available);
  void SetNextOutcome(Outcome outcome) { outcome_ = outcome; }
  void SetFailure(platform::AdError error) { failure_ = std::move(error); }
  void SetReward(platform::AdPlacement placement) { reward_ = std::move(placement); }
  // Ends the video that plays: ended, rewarded and closed, or closed alone.
  void Finish();
  // The reward a RewardAfterClose video still owes, if it owes one.
  void PayLateReward();
  // The player tapped the video: the click event with the placement's amount and this name.
  void Click(const std::string& name);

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
  bool rewardOwed_ = false;
  Outcome outcome_ = Outcome::Reward;
  platform::AdError failure_{509, "No ads to show"};
  platform::AdPlacement reward_{1, "Revive"};
};
