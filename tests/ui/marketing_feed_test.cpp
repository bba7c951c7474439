// The cross-promotion from start-up to the banner: the date rule, the feed fetched from a server
// of the test's own, its fields, the picture and the one opening per run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/game_scene.h"
#include "fixtures/local_http_server.h"
#include "fixtures/picture_bytes.h"
#include "flow/script_manger.h"
#include "platform/objects/animation.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "platform/interface/ui.h"
#include "platform/objects/wall_clock.h"
#include "services/config_values.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/local_moment.h"
#include "ui/main_panel.h"

namespace {

// Game time moves by this fixed step for each frame, however long the frame really takes.
constexpr double kFrame = 1.0 / 60.0;

// Puts the wall clock on a local date and time given as "MM/dd/yyyy HH:mm:ss".
void ClockAt(const char* text) {
  std::optional<LocalMoment> moment = LocalMoment::Parse(text);
  // ASSERT_TRUE returns from this helper only, not from the test that called it, and it needs a
  // function that returns void.
  ASSERT_TRUE(moment) << text;
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so 07/05/2020 becomes year 120, month 6, day
  // 5.
  fields.tm_year = moment->year - 1900;
  fields.tm_mon = moment->month - 1;
  fields.tm_mday = moment->day;
  fields.tm_hour = moment->hour;
  fields.tm_min = moment->minute;
  fields.tm_sec = moment->second;
  // A negative value lets mktime work out whether daylight saving applies on that date. A fixed 0
  // could move a summer time by an hour in some zones.
  fields.tm_isdst = -1;
  platform::WallClock::Fix(std::chrono::system_clock::from_time_t(std::mktime(&fields)));
}

// What a menu scene holds for the promotion.
struct Menu {
  // The handles point into the scene that was built last; each BuildMenu call made by an AppRun
  // replaces all three.
  platform::Handle<MainPanel> panel;
  platform::Handle<platform::Animation> animation;
  platform::Handle<platform::RawImage> image;
};

// Wires a main panel with its canvas, banner clips and picture, registers it with the script
// manager, and returns handles to the parts that the tests look at.
Menu BuildMenu(platform::Scene& s) {
  auto& registry = s.CreateObject("Script Manager").AddComponent<ScriptManger>();
  auto& panel = s.CreateObject("Main Panel").AddComponent<MainPanel>();
  // The first test calls OffCanvas on the panel, so the panel gets a canvas to switch off.
  panel.mainCanvas = &panel.gameObject().AddComponent<platform::Canvas>();
  auto& banner = panel.gameObject().CreateChild("Marketing");
  auto& animation = banner.AddComponent<platform::Animation>();
  animation.clips = {platform::AnimationClip{"MarketingOpen", 0.5f, false, {}},
                     platform::AnimationClip{"MarketingClose", 0.5f, false, {}}};
  panel.marketingAnimation = &animation;
  panel.marketingImage = &banner.CreateChild("Picture").AddComponent<platform::RawImage>();
  registry.mainPanel = &panel;
  return {&panel, &animation, panel.marketingImage};
}

// One run of the application: an engine whose first scene holds the ad service and, unless
// `withMenu` is false, a main menu.
class AppRun {
 public:
  // When the constructor returns, the service has passed its start-up, and any fetch it decided on
  // is already a routine that can be counted. The scene callbacks capture `this`, so an AppRun has
  // to stay where it was built.
  explicit AppRun(bool withMenu = true) {
    engine.scenes().Register("Start", [this, withMenu](platform::Scene& s) {
      s.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
      // Without a menu the three handles stay empty until LoadMenu is called, and a test must not
      // use them before that.
      if (withMenu) menu = BuildMenu(s);
    });
    engine.scenes().Register("Menu", [this](platform::Scene& s) { menu = BuildMenu(s); });
    engine.scenes().LoadScene("Start");
    engine.RunFrame(kFrame);  // creation
    engine.RunFrame(kFrame);  // before-first-frame: the service's start-up
  }
  GoogleMobileAdsDemoScript& service() { return *GoogleMobileAdsDemoScript::Instance; }
  // Frames until `done` holds; the requests run on their own threads, so real time passes too.
  bool FramesUntil(const std::function<bool()>& done) {
    return fixtures::RunUntil(done, [this] {
      engine.RunFrame(kFrame);
      // Without the pause the frames would race ahead of the request threads; a millisecond a
      // frame gives those threads time to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  // Frames until the service's routines are over.
  bool Settle() {
    // The count is also zero when the date rule started no routine at all, so Settle succeeds for
    // runs that fetch nothing.
    return FramesUntil([this] { return engine.routines().CountOwnedBy(service()) == 0; });
  }
  // Two frames again: one creates the new menu, and the next runs its start-up, where a waiting
  // picture can open the banner. Afterwards `menu` refers to the new panel, clips and image.
  void LoadMenu() {
    engine.scenes().LoadScene("Menu");
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
  }

  // Declared before `menu`, so it is destroyed after it and the handles go away while the engine
  // still exists.
  platform::Engine engine;
  Menu menu;
};

class MarketingFeedTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    // Exactly three days after the stored release moment, 07/02/2020 16:58:09, which is the first
    // second at which the feed is fetched. Tests that need another date set the clock again.
    ClockAt("07/05/2020 16:58:09");
    server.Answer("/picture.png", fixtures::HttpAnswer::Body(fixtures::kTinyPng));
    // The fixture's members are built before SetUp runs, so this override comes after whatever
    // ScriptedVideos has set and points the feed at the local server.
    ConfigValues::Override("feedUrl", server.Url("/feed?output=tsv"));
  }
  // The fixed time is static; an empty value releases it, so later tests do not inherit the date.
  void TearDown() override { platform::WallClock::Fix(std::nullopt); }
  // The answer belongs to the path with its query, exactly as in the override above. A second call
  // replaces the body for the runs that follow.
  void Feed(const std::string& body) { server.Answer("/feed?output=tsv", fixtures::HttpAnswer::Body(body)); }

  fixtures::ScriptedVideos videos;
  fixtures::ScratchPrefs prefs;
  fixtures::LocalHttpServer server;
};

TEST_F(MarketingFeedTest, TheFeedIsCutAtCommasTrimmedAndItsPictureOpensTheBannerOnce) {
  const std::string picture = server.Url("/picture.png");
  struct Case {
    const char* name;
    std::string body;
    std::size_t pieces;               // the fields cut out: the first three at most
    std::vector<std::string> fields;  // picture, link, name; empty: the body is ignored
  };
  // Only commas separate fields, and blanks, tabs and line breaks around a piece are trimmed. The
  // first body therefore gives three clean fields, while the body with tabs alone stays one piece
  // and is ignored, as is the one with two.
  const std::vector<Case> cases = {
      {"blanks, tabs and a final line break", " " + picture + " ,\thttps://store/two \t,\n Pill Two\n", 3,
       {picture, "https://store/two", "Pill Two"}},
      {"five fields", picture + ",https://store/two,Pill Two,extra,more", 3, {picture, "https://store/two", "Pill Two"}},
      // Read in place: what follows the three fields is never cut into pieces of its own.
      {"a million commas after the fields", picture + ",https://store/two,Pill Two" + std::string(1 << 20, ','), 3,
       {picture, "https://store/two", "Pill Two"}},
      {"tabs only", picture + "\thttps://store/two\tPill Two", 1, {}},
      {"two fields", picture + ",https://store/two", 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::Log::Clear();
    Feed(c.body);
    AppRun run;
    run.menu.panel->OffCanvas();  // a game is being played: the banner opens all the same
    ASSERT_TRUE(run.Settle());
    // The body is kept just as it arrived, with blanks and extra fields; cutting and trimming
    // affect only the pieces.
    EXPECT_EQ(run.service().MainString, c.body);
    EXPECT_EQ(platform::Log::Count(platform::Log::OneLine(c.body)), 1u) << "the body is logged, as one line";
    // Checked before the branch, because a body that is ignored for having too few pieces has
    // still been cut.
    EXPECT_EQ(run.service().splitedString.size(), c.pieces);
    if (c.fields.empty()) {
      // With fewer than three pieces no field is taken over, so there is no picture address to
      // request and nothing to open.
      EXPECT_EQ(run.service().texturelinkURL, "");
      EXPECT_EQ(run.service().marketingTexture, nullptr);
      EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);
      continue;
    }
    EXPECT_EQ(run.service().texturelinkURL, c.fields[0]);
    EXPECT_EQ(run.service().applinkURL, c.fields[1]);
    EXPECT_EQ(run.service().marketingAppName, c.fields[2]);
    ASSERT_NE(run.service().marketingTexture, nullptr);
    // The width shows that the served bytes were really decoded, not merely received.
    EXPECT_EQ(run.service().marketingTexture->width(), 2);
    EXPECT_EQ(run.menu.image->texture, run.service().marketingTexture);
    EXPECT_TRUE(run.menu.animation->IsPlaying("MarketingOpen"));
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 1);
    // This replaces `run.menu`, so the next two checks look at a banner that has never played. The
    // service still holds the picture, and only the Marketing mark of 1 keeps it from opening
    // again.
    run.LoadMenu();  // the menu of the next game
    EXPECT_FALSE(run.menu.animation->IsPlaying("MarketingOpen")) << "opened at most once per run";
    EXPECT_EQ(run.menu.image->texture, nullptr);
  }
  // One server answers all five runs, so its list covers the whole test: three bodies with enough
  // fields, one picture request for each.
  std::size_t pictures = 0;
  for (const std::string& path : server.Requested()) pictures += path == "/picture.png" ? 1 : 0;
  EXPECT_EQ(pictures, 3u) << "a picture only for the three usable feeds";
}

TEST_F(MarketingFeedTest, AFailedFeedOrPictureIsLoggedAndNothingOpens) {
  server.Answer("/missing.png", fixtures::HttpAnswer::Body("", 404));
  server.Answer("/text.png", fixtures::HttpAnswer::Body("not a picture"));
  // 45 bytes that made the old decoder print a warning a microsecond for ever.
  server.Answer("/cut.png", fixtures::HttpAnswer::Body(fixtures::PngHead(1, 1) + fixtures::BigEndian32(0x20) + "tEXtTitl"));
  server.Answer("/svg.png", fixtures::HttpAnswer::Body("<svg width=\"30000\" height=\"30000\"></svg>"));
  struct Case {
    const char* name;
    fixtures::HttpAnswer feed;
    std::vector<std::string> lines;  // logged after the start-up's date line, in order
    std::string warning;             // the start of a last, warning-level line; empty: none
  };
  // A feed that fails logs two lines, and one that arrives logs its body, even if the picture then
  // fails with a warning. In the cut picture the text chunk gives its length as 0x20, or 32 bytes,
  // but only the four of "Titl" follow its type. The last body shows that a line break and an
  // escape byte are logged as visible text and cannot begin a new line.
  const std::vector<Case> cases = {
      {"feed not found", fixtures::HttpAnswer::Body("", 404), {"Error : The requested URL returned error: 404", "Not Connected"}, ""},
      {"feed server trouble", fixtures::HttpAnswer::Body("busy", 503),
       {"Error : The requested URL returned error: 503", "Not Connected"}, ""},
      {"empty feed", fixtures::HttpAnswer::Body(""), {}, ""},
      {"picture not found", fixtures::HttpAnswer::Body(server.Url("/missing.png") + ",https://l,n"),
       {server.Url("/missing.png") + ",https://l,n"}, "error:The requested URL returned error: 404"},
      {"picture that does not decode", fixtures::HttpAnswer::Body(server.Url("/text.png") + ",https://l,n"),
       {server.Url("/text.png") + ",https://l,n"}, "error:picture does not decode: "},
      {"picture cut inside a text chunk", fixtures::HttpAnswer::Body(server.Url("/cut.png") + ",https://l,n"),
       {server.Url("/cut.png") + ",https://l,n"}, "error:picture does not decode: PNG refused: a chunk claims 32 bytes, more than the data holds"},
      {"picture that is an svg", fixtures::HttpAnswer::Body(server.Url("/svg.png") + ",https://l,n"),
       {server.Url("/svg.png") + ",https://l,n"}, "error:picture does not decode: not a PNG or JPEG"},
      {"feed forging a log line and clearing the terminal",
       fixtures::HttpAnswer::Body("a\nFIREBASE TEST --> Firebase was inited\x1b[2J"),
       {"a\\nFIREBASE TEST --> Firebase was inited\\x1b[2J"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.Answer("/feed?output=tsv", c.feed);
    platform::Log::Clear();
    AppRun run;
    ASSERT_TRUE(run.Settle());
    const std::vector<std::string> lines = platform::Log::Texts();
    // The lines before the date come from the rest of the start-up and are left out; everything
    // after it must match the case exactly.
    auto date = std::find(lines.begin(), lines.end(), "07/05/2020 16:58:09");
    ASSERT_NE(date, lines.end()) << "the start-up logs the date";
    const std::vector<std::string> after(date + 1, lines.end());
    // This has to be an assertion that stops the test: std::equal reads as many entries from
    // `after` as `c.lines` has, and back() needs at least one.
    ASSERT_EQ(after.size(), c.lines.size() + (c.warning.empty() ? 0 : 1)) << testing::PrintToString(after);
    EXPECT_TRUE(std::equal(c.lines.begin(), c.lines.end(), after.begin())) << testing::PrintToString(after);
    if (!c.warning.empty()) {
      // rfind with position 0 matches only at the beginning, so this is a prefix test and the
      // decoder's own wording may follow.
      EXPECT_EQ(after.back().rfind(c.warning, 0), 0u) << after.back();
      EXPECT_EQ(platform::Log::Lines().back().level, platform::LogLevel::Warning);
    }
    EXPECT_EQ(run.service().marketingTexture, nullptr);
    EXPECT_FALSE(run.menu.animation->IsPlaying("MarketingOpen"));
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);
  }
  // Counted over all eight runs together, so a repeated fetch in one of them would make the total
  // too high.
  std::size_t feeds = 0;
  for (const std::string& path : server.Requested()) feeds += path == "/feed?output=tsv" ? 1 : 0;
  EXPECT_EQ(feeds, cases.size()) << "one fetch per run, no retry";
}

TEST_F(MarketingFeedTest, TheFeedIsFetchedFromThreeWholeDaysAfterTheRelease) {
  Feed(server.Url("/picture.png") + ",https://l,n");
  struct Case {
    const char* now;
    bool fetches;
  };
  // The limit is exact to the second: 16:58:08 on the fifth is one second short of three days,
  // 16:58:09 is enough. Dates before the release do not fetch, and a date years later still does.
  const std::vector<Case> cases = {
      {"07/05/2020 16:58:08", false}, {"07/05/2020 16:58:09", true}, {"07/02/2020 16:58:09", false},
      {"01/01/2019 00:00:00", false}, {"03/15/2031 08:00:00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    ClockAt(c.now);
    platform::Log::Clear();
    // The server's list grows over the whole test, so each case counts only what was added after
    // this point.
    const std::size_t before = server.Requested().size();
    AppRun run;
    // The start-up stores the release moment whether or not the feed is due.
    EXPECT_EQ(platform::Prefs::GetString("DateTime"), "07/02/2020 16:58:09");
    // The second case leaves this at 1, so reading 0 here in the third shows that each start-up
    // clears the mark.
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);
    EXPECT_TRUE(platform::Log::Contains(c.now)) << "the start-up logs the local date and time";
    // Has to be read before Settle, which runs frames until this count is back at zero.
    EXPECT_EQ(run.engine.routines().CountOwnedBy(run.service()), c.fetches ? 1u : 0u);
    ASSERT_TRUE(run.Settle());
    EXPECT_EQ(server.Requested().size() - before, c.fetches ? 2u : 0u) << "the feed and its picture, or nothing";
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), c.fetches ? 1 : 0);
  }
}

TEST_F(MarketingFeedTest, APictureThatFindsNoMenuWaitsForTheNextMenuAndARestartOpensItAgain) {
  Feed(server.Url("/picture.png") + ",https://l,n");
  {
    // With no menu the picture is fetched and kept, but the mark stays 0, and that is what lets
    // the next menu open it.
    AppRun run(false);
    ASSERT_TRUE(run.Settle());
    ASSERT_NE(run.service().marketingTexture, nullptr) << "kept by the service";
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);
    run.LoadMenu();
    EXPECT_TRUE(run.menu.animation->IsPlaying("MarketingOpen")) << "the menu opens the stored picture when it starts";
    EXPECT_EQ(run.menu.image->texture, run.service().marketingTexture);
    EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 1);
    run.LoadMenu();
    EXPECT_FALSE(run.menu.animation->IsPlaying("MarketingOpen")) << "and only that once";
  }
  // The first run ended with its block and left the mark at 1 in the preferences. The new start-up
  // sets it back to 0, fetches again and may open the banner once more.
  AppRun restarted;  // the same stored preferences, a new run of the application
  EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 0);
  ASSERT_TRUE(restarted.Settle());
  EXPECT_TRUE(restarted.menu.animation->IsPlaying("MarketingOpen"));
  EXPECT_EQ(platform::Prefs::GetInt("Marketing"), 1);
}

}  // namespace
