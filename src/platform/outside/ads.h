#pragma once
// The ad-mediation SDK as the game sees it: rewarded videos only.
// Offers: the start-up calls (client-side reward callbacks, an integration self-test that writes
// its findings to the log, initialisation with the app key), availability and showing of a
// rewarded video, the application's pause state, and the eight rewarded-video events. The videos
// themselves come from a provider: one is installed at a time, and until one is, nothing is ever
// available (the null provider), so headless runs need no setup.
// Relies on: the provider delivering its events on the main thread, from the frame loop.
// Limits: main thread only; one process-wide provider; rewards reach the game only while
// client-side reward callbacks are on (otherwise they would go to the mediation's server).
#include <memory>
#include <string>
#include <string_view>

#include "platform/objects/event.h"

namespace platform {

struct AdError {
  int code = 0;
  std::string description;
};

// What a rewarded video pays out.
struct AdPlacement {
  int rewardAmount = 0;
  std::string rewardName;
};

class RewardedVideoProvider {
 public:
  virtual ~RewardedVideoProvider() = default;
  // Short name for the self-test's findings.
  virtual std::string Name() const = 0;
  virtual void Initialize(const std::string& appKey) = 0;
  virtual bool IsAvailable() const = 0;
  // Called only while IsAvailable().
  virtual void Show() = 0;
  virtual void SetApplicationPaused(bool paused) = 0;
};

class Ads {
 public:
  // nullptr puts the null provider back.
  static void Install(std::unique_ptr<RewardedVideoProvider> provider);
  // False while only the null provider is there.
  static bool HasProvider();
  static RewardedVideoProvider& Current();

  static void SetClientSideCallbacks(bool value);
  static bool ClientSideCallbacks();
  // Logs one line per finding, each beginning with "Ads integration: ".
  static void ValidateIntegration();
  // A key that is not 8 lowercase hexadecimal digits is reported and the provider not started.
  static void Init(const std::string& appKey);
  static bool IsInitialized();
  static bool IsRewardedVideoAvailable();
  // Does nothing unless initialised and a video is available.
  static void ShowRewardedVideo();
  static void OnApplicationPause(bool isPaused);
  static bool IsValidAppKey(std::string_view appKey);

  // Providers hand their reward here: it is raised only with client-side callbacks on.
  static void ReportReward(const AdPlacement& placement);

  // Static, as the SDK's own events are: they belong to the one provider of the process, not to
  // an engine or a scene, and the long-lived ad service keeps its subscriptions across loads.
  static inline Event<> RewardedVideoAdOpened;
  static inline Event<> RewardedVideoAdClosed;
  static inline Event<bool> RewardedVideoAvailabilityChanged;
  static inline Event<> RewardedVideoAdStarted;
  static inline Event<> RewardedVideoAdEnded;
  static inline Event<AdPlacement> RewardedVideoAdRewarded;
  static inline Event<AdError> RewardedVideoAdShowFailed;
  static inline Event<AdPlacement> RewardedVideoAdClicked;
};

}  // namespace platform
