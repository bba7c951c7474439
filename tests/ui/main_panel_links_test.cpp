// The main menu's outside links, the share group and the promotion banner's buttons.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/game_scene.h"
#include "flow/script_manger.h"
#include "platform/objects/animation.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/rendering/texture.h"
#include "platform/interface/ui.h"
#include "platform/outside/url_opener.h"
#include "services/config_values.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/main_panel.h"
#include "ui/rate_us_panel.h"

namespace {

using platform::UrlOpener;

// Builds just the objects the menu's buttons reach instead of a whole game. The scene callback
// stores handles to both panels, so the tests can call the click methods directly.
class MainPanelLinksTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The last opened address is static. It is forgotten before and after each test, so no test
    // sees an address from another.
    UrlOpener::ForgetLastOpened();
    LoadScene([this](platform::Scene& s) {
      // The banner's tap takes its link from this service, which the last test reaches through the
      // static Instance.
      s.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
      auto& registry = s.CreateObject("Script Manager").AddComponent<ScriptManger>();
      auto& menu = s.CreateObject("Main Panel").AddComponent<MainPanel>();
      auto& share = menu.gameObject().CreateChild("Share");
      // The group starts hidden, so the first press of share has to show it and the second has to
      // hide it.
      share.SetActive(false);
      menu.shareObj = &share;
      auto& animation = menu.gameObject().CreateChild("Marketing").AddComponent<platform::Animation>();
      // The tests ask for these clips by name. No frame runs between a press and its check, so a
      // clip that was just started cannot have reached its end.
      animation.clips = {platform::AnimationClip{"MarketingOpen", 0.5f, false, {}},
                         platform::AnimationClip{"MarketingClose", 0.5f, false, {}}};
      menu.marketingAnimation = &animation;
      menu.marketingImage = &animation.gameObject().AddComponent<platform::RawImage>();
      registry.mainPanel = &menu;
      panel = &menu;
      rateUs = &s.CreateObject("Rate Us Panel").AddComponent<RateUsPanel>();
    });
    Frames(1);
  }
  void TearDown() override { UrlOpener::ForgetLastOpened(); }

  fixtures::ScriptedVideos videos;  // the shipped configuration, the feed kept off the network
  fixtures::ScratchPrefs prefs;
  platform::Handle<MainPanel> panel;
  platform::Handle<RateUsPanel> rateUs;
};

TEST_F(MainPanelLinksTest, EachLinkButtonOpensItsConfiguredAddress) {
  struct Case {
    const char* name;
    // The press is kept as a function because the buttons sit on two different panels.
    std::function<void()> press;
    std::string address;
  };
  // The expected addresses come from ConfigValues, so the table follows the configuration. Only
  // YouTube gets something added, a query that starts with "?" here because the configured address
  // has none.
  const std::vector<Case> cases = {
      {"more games", [this] { panel->MoreGamesClick(); }, ConfigValues::DeveloperPage()},
      {"rate", [this] { rateUs->RateUsClick(); }, ConfigValues::StorePage()},
      {"Instagram", [this] { panel->InstaClick(); }, ConfigValues::InstagramPage()},
      {"YouTube", [this] { panel->YoutubeClick(); }, ConfigValues::YoutubeChannel() + "?sub_confirmation=1"},
      {"Facebook without its app", [this] { panel->FBClick(); }, ConfigValues::FacebookPage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing opened reads as an empty string, so with an empty address a button that does nothing
    // would pass the check below.
    ASSERT_FALSE(c.address.empty());
    UrlOpener::ForgetLastOpened();
    c.press();
    EXPECT_EQ(UrlOpener::LastOpened(), c.address);
  }
  // Besides opening the store page, the rate button leaves this mark in the preferences.
  EXPECT_EQ(platform::Prefs::GetInt("RateUsClick"), 1);
}

// With "?view=1" already in the address, the extra parameter has to follow "&"; a second "?" would
// not start a new parameter.
TEST_F(MainPanelLinksTest, TheYoutubeQueryJoinsAChannelAddressThatHasOneAlready) {
  ConfigValues::Override("youtubeChannel", "https://www.youtube.com/channel/UCx?view=1");
  panel->YoutubeClick();
  EXPECT_EQ(UrlOpener::LastOpened(), "https://www.youtube.com/channel/UCx?view=1&sub_confirmation=1");
}

TEST_F(MainPanelLinksTest, FacebookOpensInItsAppWhenThePackageManagerListsIt) {
  struct Case {
    const char* packages;
    bool present;
  };
  // The packages are listed with commas between them. The second list has two names that share the
  // "com.facebook." beginning, which is not enough to count as the app.
  const std::vector<Case> cases = {
      {"", false},
      {"com.facebook.orca,com.facebook.lite", false},
      {"com.google.android.youtube,com.facebook.katana", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.packages);
    ConfigValues::Override("installedPackages", c.packages);
    EXPECT_EQ(panel->CheckPackageAppIsPresent("com.facebook.katana"), c.present);
    panel->FBClick();
    EXPECT_EQ(UrlOpener::LastOpened(),
              c.present ? "fb://page/" + ConfigValues::FacebookPageId() : ConfigValues::FacebookPage());
  }
}

TEST_F(MainPanelLinksTest, TwoPressesOfShareShowThenHideTheShareGroup) {
  panel->ShareClick();
  EXPECT_TRUE(panel->shareObj->activeSelf());
  panel->ShareClick();
  EXPECT_FALSE(panel->shareObj->activeSelf());
}

TEST_F(MainPanelLinksTest, TheBannerOpensOnlyWithAPictureAndItsTapOpensOnlyWebLinks) {
  // Without a picture the call must leave no trace: no clip starts and the preference stays 0, so
  // a later picture can still open the banner.
  panel->OpenMarketing(nullptr);
  EXPECT_FALSE(panel->marketingAnimation->IsPlaying());
  EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);

  auto picture = platform::Texture::Solid({1, 0, 0, 1});
  panel->OpenMarketing(picture);
  // Compares shared pointers, so the banner must show this very texture and not an equal one.
  EXPECT_EQ(panel->marketingImage->texture, picture);
  EXPECT_TRUE(panel->marketingAnimation->IsPlaying("MarketingOpen"));
  EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 1);

  struct Case {
    std::string link;  // from the feed
    // An empty string means that the tap opened nothing.
    std::string opened;
  };
  const std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.other", "https://play.google.com/store/apps/details?id=com.other"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    UrlOpener::ForgetLastOpened();
    // Starts the opening clip again, so the closing clip checked below comes from this tap and not
    // from the case before.
    panel->marketingAnimation->Play("MarketingOpen");
    // Set straight on the service, in the field that a fetched feed would fill.
    GoogleMobileAdsDemoScript::Instance->applinkURL = c.link;
    panel->MarketingClick();
    EXPECT_EQ(UrlOpener::LastOpened(), c.opened);
    EXPECT_TRUE(panel->marketingAnimation->IsPlaying("MarketingClose")) << "the banner closes either way";
  }
  panel->marketingAnimation->Play("MarketingOpen");
  UrlOpener::ForgetLastOpened();
  // The close button shares the closing clip with the tap but must not follow the link, which is
  // why the address was forgotten just before.
  panel->MarketingCloseClick();
  EXPECT_TRUE(panel->marketingAnimation->IsPlaying("MarketingClose"));
  EXPECT_EQ(UrlOpener::LastOpened(), "") << "closing opens nothing";
}

}  // namespace
