#include "services/scripted/scripted_rewarded_video.h"

void ScriptedRewardedVideo::SetAvailable(bool available) {
  available_ = available;
  platform::Ads::RewardedVideoAvailabilityChanged.Raise(available);
}

void ScriptedRewardedVideo::Show() {
  ++shows;
  if (outcome_ == Outcome::Fail) {
    platform::Ads::RewardedVideoAdShowFailed.Raise(failure_);
    return;
  }
  playing_ = true;
  platform::Ads::RewardedVideoAdOpened.Raise();
  platform::Ads::RewardedVideoAdStarted.Raise();
}

void ScriptedRewardedVideo::Finish() {
  if (!playing_) return;
  playing_ = false;
  if (outcome_ == Outcome::Reward) {
    platform::Ads::RewardedVideoAdEnded.Raise();
    platform::Ads::ReportReward(reward_);
  }
  platform::Ads::RewardedVideoAdClosed.Raise();
}
