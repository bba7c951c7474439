#include "services/local/local_rewarded_video.h"

#include "platform/objects/engine.h"
#include "platform/objects/scene.h"

void LocalRewardedVideo::Initialize(const std::string&) {
  shared_->available = true;
  platform::Ads::RewardedVideoAvailabilityChanged.Raise(true);
}

void LocalRewardedVideo::Show() {
  shared_->available = false;
  platform::Ads::RewardedVideoAvailabilityChanged.Raise(false);
  ScreenForShow().Play();
}

RewardedVideoScreen& LocalRewardedVideo::ScreenForShow() {
  if (RewardedVideoScreen* screen = screen_.Get()) return *screen;
  // The persistent scene is live, so the screen comes to life (and builds itself) at once.
  platform::GameObject& object = platform::Engine::Current().scenes().PersistentScene().CreateObject("Rewarded Video");
  auto& screen = object.AddComponent<RewardedVideoScreen>();
  screen.shared = shared_;
  screen_ = &screen;
  return screen;
}
