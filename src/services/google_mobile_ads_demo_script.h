#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/outside/ads.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/event.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/rendering/texture.h"

// The ad service: starts the ad SDK, shows a rewarded video for the revive offer, pauses the game
// around the video and announces the reward. Also picks the arena, fetches the cross-promotion
// feed and its picture once per run, announces the picture, and opens the store pages.
// A long-lived service: it never calls the scene; the scene's behaviours subscribe to its two
// events while they are enabled.
class GoogleMobileAdsDemoScript : public platform::Behaviour {
 public:
  static inline platform::Handle<GoogleMobileAdsDemoScript> Instance;
  static inline std::string appKey;   // from the config file
  static inline std::string applink;  // the game's store page, from the config file

  // The cross-promotion feed: its address (from the config file), the last body, its first
  // three fields (the rest of the body is never cut up).
  std::string base_urlget;
  std::string MainString;
  std::vector<std::string> splitedString;
  std::string texturelinkURL;
  std::string applinkURL;
  std::string marketingAppName;  // kept with the feed, shown nowhere
  std::shared_ptr<platform::Texture> marketingTexture;  // none until a download succeeds

  // A rewarded video paid out: one revive, whatever the amount.
  platform::Event<> RewardArrived;
  // The feed's picture has arrived; it stays in `marketingTexture` for a menu that starts later.
  platform::Event<std::shared_ptr<platform::Texture>> MarketingPictureReady;

  // The scene-list position of the arena to load with the main scene: 2, 3 or 4, equally likely.
  int GetMap();
  // Shows a rewarded video when one is available; otherwise nothing happens.
  void Show_R();
  // Timed routines: fetch and cut the feed, then download its picture and open the promotion.
  platform::Routine GetMarketingData();
  platform::Routine GetTexture();
  // The game's own store page, and the maker's page in the store.
  void RateUs();
  void MoreGames();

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
  // Fetches the feed when the release is at least three days old.
  void StartMarketing();
  // Whether this is the one live copy: later copies make no subscription and no SDK call.
  bool IsTheService() const { return Instance == this; }
};
