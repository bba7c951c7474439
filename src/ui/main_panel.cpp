/*
 * Runs the main menu's buttons, its stored high score and the cross-promotion banner. The banner's
 * picture comes from the ad service in one of two ways: through the MarketingPictureReady event
 * while the menu is enabled, or as the texture the service already holds when the menu starts.
 * Both end in OpenMarketing, which plays the opening clip and sets the stored flag that OnStart
 * checks.
 */
#include "ui/main_panel.h"

#include <string>
#include <utility>

#include "data/pref_keys.h"
#include "platform/outside/android_bridge.h"
#include "platform/objects/math.h"
#include "platform/storage/prefs.h"
#include "platform/outside/url_opener.h"
#include "services/config_values.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/leaderboard.h"
#include "ui/panel_widgets.h"

namespace {
constexpr const char* kMarketingOpenClip = "MarketingOpen";
constexpr const char* kMarketingCloseClip = "MarketingClose";
constexpr const char* kFacebookPackage = "com.facebook.katana";
// The Facebook app's own scheme names a page by its numeric id.
constexpr const char* kFacebookPageLink = "fb://page/";
// Asks the viewer to confirm the subscription on arrival.
constexpr const char* kSubscribeQuery = "sub_confirmation=1";

void PlayClip(const platform::Handle<platform::Animation>& animation, const char* clip) {
  if (animation) animation->Play(clip);
}

// An address that already has a query gets the new part joined with "&": "page" becomes
// "page?sub_confirmation=1", and "page?a=b" becomes "page?a=b&sub_confirmation=1".
std::string WithQuery(const std::string& address, const char* query) {
  return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace

// OnDisable must remove the same object and method that are added here, or a disabled menu would
// still be called.
void MainPanel::OnEnable() {
  if (auto* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->MarketingPictureReady.Add(this, &MainPanel::OpenMarketing);
}

void MainPanel::OnDisable() {
  if (auto* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->MarketingPictureReady.Remove(this, &MainPanel::OpenMarketing);
}

// A picture that arrived before the menu was there waits in the service.
void MainPanel::OnStart() {
  GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get();
  // The stored flag holds back this path but not the event, which opens the banner whatever the
  // flag says.
  if (ads != nullptr && platform::Prefs::GetInt(pref_keys::kMarketing) == 0) OpenMarketing(ads->marketingTexture);
  if (moreGamesObj) moreGamesObj->SetActive(true);
}

void MainPanel::OnCanvas() { PanelWidgets::Show(mainCanvas, true); }

void MainPanel::OffCanvas() { PanelWidgets::Show(mainCanvas, false); }

void MainPanel::HighScoreView() {
  PanelWidgets::SetText(highScoreText, std::to_string(platform::Prefs::GetInt(pref_keys::kHighScore)));
}

void MainPanel::HighScoreSet(float score) {
  // The comparison comes before the truncation: with 10 stored, 12.9 is saved as 12, while 10.7
  // passes the test and writes 10 again.
  if (score > static_cast<float>(platform::Prefs::GetInt(pref_keys::kHighScore)))
    platform::Prefs::SetInt(pref_keys::kHighScore, platform::math::TruncateToInt(score));
}

void MainPanel::OpenMarketing(std::shared_ptr<platform::Texture> texture) {
  // Returning before the flag is set leaves it at 0, so a picture can still open the banner at a
  // later start.
  if (!texture) return;
  if (marketingImage) marketingImage->texture = std::move(texture);
  PlayClip(marketingAnimation, kMarketingOpenClip);
  platform::Prefs::SetInt(pref_keys::kMarketing, 1);
}

void MainPanel::MarketingClick() {
  if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get())
    platform::UrlOpener::Open(ads->applinkURL);
  PlayClip(marketingAnimation, kMarketingCloseClip);
}

void MainPanel::MarketingCloseClick() { PlayClip(marketingAnimation, kMarketingCloseClip); }

void MainPanel::MoreGamesClick() {
  if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->MoreGames();
}

void MainPanel::InstaClick() { platform::UrlOpener::Open(ConfigValues::InstagramPage()); }

void MainPanel::YoutubeClick() { platform::UrlOpener::Open(WithQuery(ConfigValues::YoutubeChannel(), kSubscribeQuery)); }

void MainPanel::FBClick() {
  if (CheckPackageAppIsPresent(kFacebookPackage)) {
    platform::UrlOpener::OpenAppLink(kFacebookPageLink + ConfigValues::FacebookPageId());
  } else {
    platform::UrlOpener::Open(ConfigValues::FacebookPage());
  }
}

// Compares whole names one by one; an empty package list gives false, which sends FBClick to the
// web page.
bool MainPanel::CheckPackageAppIsPresent(const std::string& package) {
  const int count = platform::AndroidBridge::InstalledPackageCount();
  for (int index = 0; index < count; ++index)
    if (platform::AndroidBridge::InstalledPackageName(index) == package) return true;
  return false;
}

void MainPanel::ShareClick() {
  if (shareObj) shareObj->SetActive(!shareObj->activeSelf());
}

void MainPanel::LeaderboardClick() {
  if (Leaderboard* services = Leaderboard::Instance.Get()) services->ShowLeaderBoardsUI();
}

void MainPanel::AchievementsClick() {
  if (Leaderboard* services = Leaderboard::Instance.Get()) services->ShowAchievements();
}
