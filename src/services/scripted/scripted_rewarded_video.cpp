/*
 * Acts out a rewarded video through the platform's ad events. Show either fails at once or starts
 * playing, Finish ends the video according to the outcome, and PayLateReward delivers a reward
 * held back at the close. The outcome is read in both Show and Finish and stays set until changed.
 */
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
  // Without a video playing, after a failed show or a second Finish, no event goes out.
  if (!playing_) return;
  playing_ = false;
  if (outcome_ == Outcome::Reward || outcome_ == Outcome::RewardAfterClose) platform::Ads::RewardedVideoAdEnded.Raise();
  if (outcome_ == Outcome::Reward) platform::Ads::ReportReward(reward_);
  // Set before the closed event, so its listeners can already see through owesReward that a reward
  // is to come.
  rewardOwed_ = outcome_ == Outcome::RewardAfterClose;
  platform::Ads::RewardedVideoAdClosed.Raise();
}

void ScriptedRewardedVideo::PayLateReward() {
  if (!rewardOwed_) return;
  rewardOwed_ = false;
  platform::Ads::ReportReward(reward_);
}

void ScriptedRewardedVideo::Click(const std::string& name) {
  platform::Ads::RewardedVideoAdClicked.Raise(platform::AdPlacement{reward_.rewardAmount, name});
}
