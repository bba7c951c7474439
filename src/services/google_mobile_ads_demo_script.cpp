/*
 * Runs the rewarded-video side of the game and fetches the cross-promotion feed. Creation claims
 * the single instance and reads the addresses and app key from the configuration, enabling
 * attaches the ad handlers, and start installs a provider if there is none and initialises the
 * SDK. The ad handlers log each event; the start and close ones freeze and resume the game, and
 * the reward one raises RewardArrived. Separately, two chained routines download the feed text and
 * then its picture, handing results on through the member fields.
 */
#include "services/google_mobile_ads_demo_script.h"

#include <memory>
#include <optional>
#include <string>

#include "data/pref_keys.h"
#include "platform/objects/application.h"
#include "platform/interface/audio.h"
#include "platform/interface/device.h"
#include "platform/objects/log.h"
#include "platform/outside/net.h"
#include "platform/storage/prefs.h"
#include "platform/objects/random.h"
#include "platform/objects/time.h"
#include "platform/outside/url_opener.h"
#include "services/config_values.h"
#include "services/local/local_rewarded_video.h"
#include "services/local_moment.h"
#include "services/long_lived_service.h"
#include "services/text_fields.h"

namespace {

// The release moment; the feed is fetched from three whole days after it.
constexpr const char* kReleaseMoment = "07/02/2020 16:58:09";
// Compared with whole days elapsed: 71 hours after the release counts as 2 and fetches nothing, 72
// hours counts as 3 and fetches.
constexpr int64_t kDaysBeforeFeed = 3;
// Picture address, link address, app name.
constexpr std::size_t kFeedFields = 3;

void Say(const std::string& text) { platform::Log::Info("vela-script: " + text); }

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void GoogleMobileAdsDemoScript::OnCreate() {
  // A copy that fails to claim the instance leaves here, before it touches the static appKey and
  // applink that the live service shares.
  if (!ClaimLongLivedInstance(*this, Instance)) return;
  appKey = ConfigValues::AdAppKey();
  applink = ConfigValues::StorePage();
  base_urlget = ConfigValues::FeedUrl();
  platform::Device::SetScreenNeverSleeps(true);
}

// Every handler is dropped again when the service goes, so a destroyed service is never called.
void GoogleMobileAdsDemoScript::OnEnable() {
  // A second copy must not subscribe, or each reward would be raised and each pause passed on
  // twice.
  if (!IsTheService()) return;
  using platform::Ads;
  Ads::RewardedVideoAdOpened.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent);
  Ads::RewardedVideoAdClosed.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent);
  Ads::RewardedVideoAvailabilityChanged.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent);
  Ads::RewardedVideoAdStarted.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent);
  Ads::RewardedVideoAdEnded.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent);
  Ads::RewardedVideoAdRewarded.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent);
  Ads::RewardedVideoAdShowFailed.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent);
  Ads::RewardedVideoAdClicked.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent);
  platform::Application::PauseChanged.Add(this, &GoogleMobileAdsDemoScript::OnApplicationPause);
}

// Mirrors OnEnable line for line: a handler added there needs its removal here. There is no
// instance check, so a copy that subscribed to nothing runs through the same removals.
void GoogleMobileAdsDemoScript::OnDisable() {
  using platform::Ads;
  Ads::RewardedVideoAdOpened.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent);
  Ads::RewardedVideoAdClosed.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent);
  Ads::RewardedVideoAvailabilityChanged.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent);
  Ads::RewardedVideoAdStarted.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent);
  Ads::RewardedVideoAdEnded.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent);
  Ads::RewardedVideoAdRewarded.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent);
  Ads::RewardedVideoAdShowFailed.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent);
  Ads::RewardedVideoAdClicked.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent);
  platform::Application::PauseChanged.Remove(this, &GoogleMobileAdsDemoScript::OnApplicationPause);
}

void GoogleMobileAdsDemoScript::OnStart() {
  using platform::Ads;
  // Builds without an ad network get the game's own stand-in videos.
  if (!Ads::HasProvider()) Ads::Install(std::make_unique<LocalRewardedVideo>());
  // These calls come after the provider is installed, and Init uses the appKey that OnCreate
  // stored.
  Ads::SetClientSideCallbacks(true);
  Ads::ValidateIntegration();
  Ads::Init(appKey);
  StartMarketing();
}

void GoogleMobileAdsDemoScript::StartMarketing() {
  platform::Prefs::SetInt(pref_keys::kMarketing, 0);
  const LocalMoment now = LocalMoment::Now();
  platform::Log::Info(now.ToText());
  platform::Prefs::SetString(pref_keys::kDateTime, kReleaseMoment);
  // The release moment is read back from the preference written just above, so an older stored
  // value cannot decide the outcome. Text that does not parse gives no value, and then the feed is
  // not fetched.
  std::optional<LocalMoment> release = LocalMoment::Parse(platform::Prefs::GetString(pref_keys::kDateTime));
  if (release && now.WholeDaysSince(*release) >= kDaysBeforeFeed) StartRoutine(GetMarketingData());
}

platform::Routine GoogleMobileAdsDemoScript::GetMarketingData() {
  // The routine owns the request and the wait gets only a raw pointer to it, so the request has to
  // stay a local that lives across the co_await.
  std::unique_ptr<platform::WebRequest> request = platform::WebRequest::GetText(base_urlget);
  co_await platform::WaitUntilDone{request.get()};
  // A failed download ends the routine with the earlier feed fields untouched and no retry.
  if (!request->error().empty()) {
    platform::Log::Info("Error : " + request->error());
    platform::Log::Info("Not Connected");
    co_return;
  }
  MainString = request->text();
  if (MainString.empty()) co_return;
  platform::Log::Info(MainString);
  // Only the fields the banner uses are cut out; the rest of the body stays in MainString.
  splitedString = TextFields::LeadingFields(MainString, kFeedFields);
  // Guards the three index reads below: a body with only two fields stops here, with the addresses
  // and name left as they were.
  if (splitedString.size() < kFeedFields) co_return;
  texturelinkURL = TextFields::Trim(splitedString[0]);
  applinkURL = TextFields::Trim(splitedString[1]);
  marketingAppName = TextFields::Trim(splitedString[2]);
  // Started last because GetTexture reads texturelinkURL as soon as it runs.
  StartRoutine(GetTexture());
}

platform::Routine GoogleMobileAdsDemoScript::GetTexture() {
  std::unique_ptr<platform::WebRequest> request = platform::WebRequest::GetTexture(texturelinkURL);
  co_await platform::WaitUntilDone{request.get()};
  if (request->error().empty()) {
    // Stored before the event is raised, so a subscriber that reads marketingTexture sees the
    // picture it is being told about. On an error neither happens, and the previous value stays.
    marketingTexture = request->texture();
    MarketingPictureReady.Raise(marketingTexture);
  } else {
    platform::Log::Warning("error:" + request->error());
  }
}

void GoogleMobileAdsDemoScript::RateUs() { platform::UrlOpener::Open(applink); }

void GoogleMobileAdsDemoScript::MoreGames() { platform::UrlOpener::Open(ConfigValues::DeveloperPage()); }

// Splits one draw into bands 33 wide: 1 to 33 gives 2, 34 to 66 gives 3, and 67 upwards gives 4.
// The equal odds rest on Range leaving out its upper bound, as 67 to 99 is again 33 values.
// Changing one limit shifts the odds of two arenas.
int GoogleMobileAdsDemoScript::GetMap() {
  int r = platform::Random::Range(1, 100);
  platform::Log::Info(std::to_string(r));
  if (r < 34) return 2;
  if (r > 66) return 4;
  return 3;
}

// The caller gets no answer about whether a video was shown; the outcome arrives later through the
// event handlers below.
void GoogleMobileAdsDemoScript::Show_R() {
  if (platform::Ads::IsRewardedVideoAvailable()) platform::Ads::ShowRewardedVideo();
}

void GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent() { Say("I got RewardedVideoAdOpenedEvent"); }

// Undoes the freeze made when the video started. The time scale is set to 1 outright, since no
// earlier value is kept.
void GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent() {
  Say("I got RewardedVideoAdClosedEvent");
  platform::Audio::SetPaused(false);
  platform::Time::SetTimeScale(1);
}

void GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent(bool available) {
  Say(std::string("I got RewardedVideoAvailabilityChangedEvent, value = ") + TrueFalse(available));
}

// Holds the game still under the video. The freeze lasts until the closed event; the ended event
// only logs.
void GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent() {
  Say("I got RewardedVideoAdStartedEvent");
  platform::Audio::SetPaused(true);
  platform::Time::SetTimeScale(0);
}

void GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent() { Say("I got RewardedVideoAdEndedEvent"); }

// Whatever the amount, a reward is one revive.
void GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent(platform::AdPlacement placement) {
  Say("I got RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) +
      " name = " + placement.rewardName);
  // Leaves audio and time scale alone, so if the reward comes before the close, subscribers run
  // while the game is still frozen.
  RewardArrived.Raise();
}

void GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent(platform::AdError error) {
  Say("I got RewardedVideoAdShowFailedEvent, code :  " + std::to_string(error.code) +
      ", description : " + error.description);
}

void GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent(platform::AdPlacement placement) {
  Say("I got RewardedVideoAdClickedEvent, name = " + placement.rewardName);
}

void GoogleMobileAdsDemoScript::OnApplicationPause(bool isPaused) {
  Say(std::string("PauseNotice = ") + TrueFalse(isPaused));
  platform::Ads::OnApplicationPause(isPaused);
}
