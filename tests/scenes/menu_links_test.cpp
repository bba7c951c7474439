// The menu's banner and link buttons, tapped where a finger would tap them.
#include "scenes/menu_links.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/game_scene.h"
#include "flow/script_manger.h"
#include "platform/interface/input.h"
#include "platform/rendering/texture.h"
#include "platform/interface/ui.h"
#include "platform/outside/url_opener.h"
#include "scenes/ui_kit.h"
#include "services/config_values.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/main_panel.h"

namespace {

using platform::UrlOpener;
// The same size serves for layout and for taps, so a point computed from an element's rectangle
// lands on that element.
constexpr platform::Vector2 kScreen{540, 960};

// Builds only the part of the menu under test, a canvas with its main panel and the links, instead
// of loading the whole main scene. Taps go through queued pointer input rather than calling a
// button directly, so position and visibility matter too.
class MenuLinksTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The last opened address is static and outlives a test; it is cleared before and after each
    // one so that no result leaks across.
    UrlOpener::ForgetLastOpened();
    LoadScene([this](platform::Scene& s) {
      s.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
      auto& registry = s.CreateObject("Script Manager").AddComponent<ScriptManger>();
      auto& canvas = ui_kit::MakeCanvas(s, "Main Menu", 20, true);
      auto& menu = canvas.gameObject().AddComponent<MainPanel>();
      menu.mainCanvas = &canvas;
      BuildMenuLinks(canvas.gameObject(), menu);
      registry.mainPanel = &menu;
      panel = &menu;
    });
    Frames(1);
  }
  void TearDown() override { UrlOpener::ForgetLastOpened(); }

  // The live, visible object of that name, or nullptr.
  platform::GameObject* Find(const std::string& name) {
    // Hidden objects are passed over, so nullptr means either absent or not visible; with several
    // matches the first in the world's order wins.
    for (const auto& object : engine.world().objects())
      if (object->IsAlive() && object->name == name && platform::UiSystem::IsVisible(*object)) return object.get();
    return nullptr;
  }
  // Its rectangle in reference pixels measured from the top-left corner, as the layout is drawn up.
  std::optional<platform::Rect> FromTop(const std::string& name) {
    platform::GameObject* object = Find(name);
    if (object == nullptr) return std::nullopt;
    std::optional<platform::Rect> rect = platform::UiSystem::ScreenRect(*object, kScreen);
    if (!rect) return std::nullopt;
    // Screen y grows upwards, so the flip also swaps the edges: a rectangle from y 16 to 80 above
    // the bottom becomes 880 to 944 from the top, its old max.y giving the new min.y.
    return platform::Rect{{rect->min.x, kScreen.y - rect->max.y}, {rect->max.x, kScreen.y - rect->min.y}};
  }
  // A press and a release at the centre of the named element; false when it is not on screen.
  bool Tap(const std::string& name) {
    platform::GameObject* object = Find(name);
    if (object == nullptr) return false;
    const platform::Vector2 point = platform::UiSystem::ScreenRect(*object, kScreen)->center();
    engine.QueueInput([point](platform::InputState& input) {
      input.pointerWentDown = input.pointerHeld = true;
      input.pointerPosition = point;
    });
    Frames(1);
    // The release needs a frame of its own: queued together with the press, it would clear
    // pointerHeld before any frame had seen the button held.
    engine.QueueInput([point](platform::InputState& input) {
      input.pointerWentUp = true;
      input.pointerHeld = false;
      input.pointerPosition = point;
    });
    Frames(1);
    return true;
  }

  fixtures::ScriptedVideos videos;
  fixtures::ScratchPrefs prefs;
  platform::Handle<MainPanel> panel;
};

TEST_F(MenuLinksTest, TheBannerAndTheRowSitInTheirRegions) {
  struct Case {
    const char* name;
    platform::Rect within;  // from the top-left corner
  };
  const std::vector<Case> cases = {
      {"MoreGamesButton", {{0, 880}, {540, 944}}},
      {"RateButton", {{0, 880}, {540, 944}}},
      {"ShareButton", {{0, 880}, {540, 944}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<platform::Rect> rect = FromTop(c.name);
    ASSERT_TRUE(rect) << "not on screen";
    // With both opposite corners inside the region, the whole rectangle is inside.
    EXPECT_TRUE(c.within.Contains(rect->min) && c.within.Contains(rect->max))
        << rect->min.x << "," << rect->min.y << " .. " << rect->max.x << "," << rect->max.y;
  }
  EXPECT_FALSE(FromTop("MarketingButton")) << "the banner waits for a picture";
  EXPECT_FALSE(FromTop("InstagramButton")) << "the share group starts closed";
  panel->OpenMarketing(platform::Texture::Solid({0, 1, 0, 1}));
  Frames(1);
  std::optional<platform::Rect> banner = FromTop("MarketingBanner");
  ASSERT_TRUE(banner);
  // Together the two corners fix a square of 180 by 180 pixels, 16 from the left edge and 150 from
  // the top.
  EXPECT_EQ(banner->min, (platform::Vector2{16, 150}));
  EXPECT_EQ(banner->max, (platform::Vector2{196, 330}));
}

TEST_F(MenuLinksTest, EachLinkButtonOpensItsPageAndShareOpensAndClosesItsGroup) {
  struct Case {
    std::vector<const char*> taps;
    std::string opened;
  };
  // The cases share one scene and run in order. ShareButton is a toggle tapped once in this table,
  // so the group it opens stays open for the cases after it; another tap here would close it and
  // upset the check after the loop.
  const std::vector<Case> cases = {
      {{"MoreGamesButton"}, ConfigValues::DeveloperPage()},
      {{"RateButton"}, ConfigValues::StorePage()},
      {{"ShareButton", "InstagramButton"}, ConfigValues::InstagramPage()},
      {{"YoutubeButton"}, ConfigValues::YoutubeChannel() + "?sub_confirmation=1"},
      {{"FacebookButton"}, ConfigValues::FacebookPage()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taps.back());
    // Without this, a button that opens nothing could pass on the address left by the case before.
    UrlOpener::ForgetLastOpened();
    for (const char* name : c.taps) ASSERT_TRUE(Tap(name)) << name << " is not on screen";
    EXPECT_EQ(UrlOpener::LastOpened(), c.opened);
  }
  ASSERT_TRUE(Tap("ShareButton"));
  EXPECT_FALSE(Find("InstagramButton")) << "a second press closes the group";
}

TEST_F(MenuLinksTest, TheBannerOpensWithItsPictureTakesATapAndFadesAwayWhenClosed) {
  // An address set only here shows that the banner follows the service's current link when tapped.
  GoogleMobileAdsDemoScript::Instance->applinkURL = "https://play.google.com/store/apps/details?id=com.other";
  const auto picture = platform::Texture::Solid({0, 1, 0, 1});
  struct Case {
    const char* tap;
    std::string opened;
  };
  const std::vector<Case> cases = {
      {"MarketingButton", "https://play.google.com/store/apps/details?id=com.other"},
      {"MarketingCloseButton", ""},
  };
  // Both taps must end with the banner gone, the one on the picture as well as the one on the
  // close button. Since the panel is not rebuilt in between, the second case also shows that a
  // faded banner can be opened again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap);
    UrlOpener::ForgetLastOpened();
    panel->OpenMarketing(picture);
    // Half a second at 60 frames a second, letting the banner open before it is tapped.
    Frames(30);
    ASSERT_TRUE(Tap(c.tap));
    EXPECT_EQ(UrlOpener::LastOpened(), c.opened);
    Frames(30);  // the closing clip runs out
    EXPECT_FALSE(Find("MarketingButton")) << "a faded banner takes no taps";
    EXPECT_FALSE(Tap("MarketingCloseButton"));
  }
  // Closing hides the banner but leaves its texture in place.
  EXPECT_EQ(panel->marketingImage->texture, picture);
}

}  // namespace
