/*
 * Passes rewarded-video calls to a single current provider and decides when they may go through.
 * Init opens the gate that IsRewardedVideoAvailable and ShowRewardedVideo check, and Install
 * closes it again, so a newly installed provider needs its own Init. Pause changes and rewards do
 * not depend on that gate: rewards depend only on the client-side callback switch.
 */
#include "platform/outside/ads.h"

#include <algorithm>
#include <cstddef>

#include "platform/objects/log.h"

namespace platform {
namespace {

// Until a provider is installed nothing is ever available.
class NullRewardedVideo : public RewardedVideoProvider {
 public:
  std::string Name() const override { return "none"; }
  void Initialize(const std::string&) override {}
  bool IsAvailable() const override { return false; }
  void Show() override {}
  void SetApplicationPaused(bool) override {}
};

// `provider` is never null: it starts as the null provider and Install puts one back when handed
// nullptr, so Current dereferences it unchecked. `installed` tells the two cases apart, which the
// pointer cannot.
struct AdsState {
  std::unique_ptr<RewardedVideoProvider> provider = std::make_unique<NullRewardedVideo>();
  bool installed = false;
  bool clientSideCallbacks = false;
  bool initialized = false;
};

// Process-wide, as the ad SDK it stands for is: one per application, outliving every scene and
// engine, so the long-lived ad service keeps its provider and its subscriptions across loads.
AdsState& State() {
  static AdsState state;
  return state;
}

void Finding(std::string_view text) { Log::Info("Ads integration: " + std::string(text)); }

// Names and subscriber counts of the eight events, for the self-test.
struct EventCount {
  const char* name;
  std::size_t handlers;
};

}  // namespace

void Ads::Install(std::unique_ptr<RewardedVideoProvider> provider) {
  AdsState& state = State();
  // Read before the move below, which leaves the parameter null.
  state.installed = provider != nullptr;
  state.provider = provider ? std::move(provider) : std::make_unique<NullRewardedVideo>();
  state.initialized = false;  // a new provider has not been started
}

bool Ads::HasProvider() { return State().installed; }

// The reference holds until the next Install, which destroys the provider it refers to.
RewardedVideoProvider& Ads::Current() { return *State().provider; }

void Ads::SetClientSideCallbacks(bool value) { State().clientSideCallbacks = value; }

bool Ads::ClientSideCallbacks() { return State().clientSideCallbacks; }

void Ads::ValidateIntegration() {
  Finding("provider " + Current().Name());
  Finding(std::string("client-side reward callbacks ") + (ClientSideCallbacks() ? "on" : "off"));
  const EventCount events[] = {
      {"RewardedVideoAdOpened", RewardedVideoAdOpened.Count()},
      {"RewardedVideoAdClosed", RewardedVideoAdClosed.Count()},
      {"RewardedVideoAvailabilityChanged", RewardedVideoAvailabilityChanged.Count()},
      {"RewardedVideoAdStarted", RewardedVideoAdStarted.Count()},
      {"RewardedVideoAdEnded", RewardedVideoAdEnded.Count()},
      {"RewardedVideoAdRewarded", RewardedVideoAdRewarded.Count()},
      {"RewardedVideoAdShowFailed", RewardedVideoAdShowFailed.Count()},
      {"RewardedVideoAdClicked", RewardedVideoAdClicked.Count()},
  };
  // Two lines are already logged; each event without handlers adds one, and the closing line comes
  // only if there was none. Three unhandled events give five lines in all, full coverage gives
  // three.
  bool allHandled = true;
  for (const EventCount& event : events) {
    if (event.handlers != 0) continue;
    allHandled = false;
    Finding(std::string("nothing handles ") + event.name);
  }
  if (allHandled) Finding("every rewarded-video event is handled");
}

bool Ads::IsValidAppKey(std::string_view appKey) {
  // The length test also rejects an empty key, which all_of alone would accept. "0a1b2c3d" passes,
  // "0A1B2C3D" does not.
  return appKey.size() == 8 &&
         std::all_of(appKey.begin(), appKey.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void Ads::Init(const std::string& appKey) {
  // Cleared first, so a rejected key also turns videos off after an earlier successful Init.
  State().initialized = false;
  if (!IsValidAppKey(appKey)) {
    // The key itself stays out of the log.
    Log::Error("Ads: the app key is not 8 lowercase hexadecimal digits; rewarded videos stay off");
    return;
  }
  // Set before the provider starts, so a handler it calls from inside Initialize already sees
  // IsInitialized true.
  State().initialized = true;
  Current().Initialize(appKey);
}

bool Ads::IsInitialized() { return State().initialized; }

// The provider is not asked before Init has accepted a key.
bool Ads::IsRewardedVideoAvailable() { return IsInitialized() && Current().IsAvailable(); }

void Ads::ShowRewardedVideo() {
  if (IsRewardedVideoAvailable()) Current().Show();
}

void Ads::OnApplicationPause(bool isPaused) { Current().SetApplicationPaused(isPaused); }

void Ads::ReportReward(const AdPlacement& placement) {
  if (!ClientSideCallbacks()) {
    Log::Info("Ads: reward left to the mediation server (client-side callbacks are off)");
    return;
  }
  RewardedVideoAdRewarded.Raise(placement);
}

}  // namespace platform
