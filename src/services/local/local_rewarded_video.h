#pragma once
#include <memory>
#include <string>

#include "platform/outside/ads.h"
#include "platform/objects/object.h"
#include "services/local/rewarded_video_screen.h"

// The rewarded videos of builds without an ad network: the game's own full-screen stand-in.
// A video is available once initialised, and again a few real seconds after each one closes.
// Watched to the end: opened, started, ended, rewarded (1 "Revive"), closed; closed early:
// opened, started, closed. The screen is made on the first show and kept across scene loads.
class LocalRewardedVideo : public platform::RewardedVideoProvider {
 public:
  std::string Name() const override { return "local"; }
  void Initialize(const std::string& appKey) override;
  bool IsAvailable() const override { return shared_->available; }
  void Show() override;
  void SetApplicationPaused(bool paused) override { shared_->applicationPaused = paused; }

  // The screen of the running engine; nullptr before the first show.
  RewardedVideoScreen* Screen() const { return screen_.Get(); }

 private:
  RewardedVideoScreen& ScreenForShow();

  std::shared_ptr<RewardedVideoScreen::Shared> shared_ = std::make_shared<RewardedVideoScreen::Shared>();
  platform::Handle<RewardedVideoScreen> screen_;
};
