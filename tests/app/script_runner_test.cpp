/*
 * Runs script commands on a small scene built by hand, so that taps, waits, expectations and
 * failures can be checked to the pixel and the frame. A tap travels from the script through the
 * engine's input, where a probe records it and a button that takes it logs a click. A second
 * behaviour writes log lines at chosen game times for the expect command to find. Scripts of one
 * test share the runner and the engine, so clock time, logged lines and the lines already claimed
 * carry over from one Run to the next.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/script_parser.h"
#include "fixtures/script_run.h"
#include "fixtures/engine_fixture.h"
#include "fixtures/game_scene.h"
#include "platform/objects/behaviour.h"
#include "platform/rendering/camera.h"
#include "platform/interface/input.h"
#include "platform/objects/log.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"

namespace {

using platform::Vector2;
using platform::Vector3;

// Where the game's own input saw each pointer press: the screen point and the floor point under
// it through the main camera, as the character aims.
class PressProbe : public platform::Behaviour {
 public:
  std::vector<Vector2> screenPoints;
  std::vector<Vector3> floorPoints;
  int releases = 0;

 private:
  void OnFrame() override {
    // Counted before the early return below, because a frame with a release usually has no press.
    if (platform::Input::GetPointerUp()) ++releases;
    if (!platform::Input::GetPointerDown()) return;
    screenPoints.push_back(platform::Input::PointerPosition());
    // The main camera is used without a check, so the scene must have one whenever the pointer
    // goes down.
    const platform::Ray ray = platform::Camera::Main()->ScreenPointToRay(platform::Input::PointerPosition());
    float enter = 0;
    // The floor is the plane through the origin with its normal along +y. A ray that misses it
    // adds a screen point but no floor point, so the two lists can differ in length.
    if (platform::Plane({0, 1, 0}, {0, 0, 0}).Raycast(ray, enter)) floorPoints.push_back(ray.GetPoint(enter));
  }
};

// Logs each line once game time has reached its moment.
class Timeline : public platform::Behaviour {
 public:
  std::vector<std::pair<double, std::string>> lines;

 private:
  void OnFrame() override {
    // A loop, so that several lines falling due in one frame are all logged in it. It stops at the
    // first line not yet due, so the lines must be sorted by time: an entry for 2 placed ahead of
    // one for 0.25 would hold that one back.
    while (next_ < lines.size() && platform::Time::SinceStart() >= lines[next_].first)
      platform::Log::Info(lines[next_++].second);
  }
  // Index of the next line to log. Assigning new lines does not reset it, so replacing them after
  // some were logged would skip as many of the new ones.
  std::size_t next_ = 0;
};

class ScriptRunnerTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Build also fills the probe and timeline handles, which the tests use without checking them.
    LoadScene([this](platform::Scene& s) { Build(s); });
  }

  // Parses and runs `text`; the failure's line and message, or nothing.
  std::optional<script::Failure> Run(const std::string& text) { return fixtures::RunScript(runner, text); }
  std::string RunFails(const std::string& text) { return fixtures::RunScriptFails(runner, text); }

  int Clicks(const std::string& name) {
    // Clicks are known only from the log, so clearing the log sets this count back to zero.
    return static_cast<int>(platform::Log::Count(name + " clicked"));
  }
  double GameTime() { return engine.clock().time(); }

  std::ostringstream printed;
  // Declared after printed, whose reference the constructor takes.
  script::ScriptRunner runner{engine, kFrame, printed};
  platform::Handle<PressProbe> probe;
  platform::Handle<Timeline> timeline;

 private:
  static platform::Button& AddButton(platform::GameObject& canvas, const std::string& name, Vector2 offset) {
    auto& object = canvas.CreateChild(name);
    // The offset is from the centre of the canvas and gives the button's own centre; the size is
    // 200 by 100.
    object.AddComponent<platform::UiRect>().Anchor({0.5f, 0.5f}, offset, {200, 100});
    object.AddComponent<platform::Image>();
    auto& button = object.AddComponent<platform::Button>();
    // The name is captured by value because the click comes long after this function has returned.
    button.onClick = [name] { platform::Log::Info(name + " clicked"); };
    return button;
  }

  void Build(platform::Scene& s) {
    auto& eye = s.CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.AddComponent<platform::Camera>();
    // The camera stands 12 above the floor and 9 behind the origin, 15 away from it, and looks
    // down at it.
    eye.transform().SetPosition({0, 12, -9});
    eye.transform().LookAt({0, 0, 0});
    probe = &s.CreateObject("Probe").AddComponent<PressProbe>();
    timeline = &s.CreateObject("Timeline").AddComponent<Timeline>();

    // On a 540 x 960 screen reference pixels are pixels: the centre is (270, 480).
    auto& menu = s.CreateObject("Menu");
    menu.AddComponent<platform::Canvas>();
    // Its centre lies at (270, 480 - 200) = (270, 280), the point the tap tests expect.
    AddButton(menu, "GoButton", {0, -200});
    AddButton(menu, "LockedButton", {0, -320}).interactable = false;
    AddButton(menu, "CoveredButton", {0, 200});
    auto& overlay = s.CreateObject("Overlay");
    // The higher sorting order puts this canvas in front of the menu, so it is the first to meet a
    // tap.
    overlay.AddComponent<platform::Canvas>().sortingOrder = 5;
    auto& veil = overlay.CreateChild("Veil");
    // Hung from the top edge and 400 high, it spans y 560 to 960. That hides CoveredButton,
    // centred at 480 + 200 = 680, and leaves GoButton at 280 free.
    veil.AddComponent<platform::UiRect>().Anchor({0.5f, 1}, {0, 0}, {540, 400});
    veil.AddComponent<platform::Image>();
    auto& hidden = s.CreateObject("Hidden Panel");
    // This button is hidden by its disabled canvas, while InactiveButton below is itself inactive
    // on an enabled canvas. Both must be reported as hidden.
    hidden.AddComponent<platform::Canvas>().SetEnabled(false);
    AddButton(hidden, "HiddenButton", {0, 0});
    auto& offCanvas = s.CreateObject("Switched Off");
    offCanvas.AddComponent<platform::Canvas>();
    AddButton(offCanvas, "InactiveButton", {0, 0}).gameObject().SetActive(false);
  }
};

TEST_F(ScriptRunnerTest, PressTapsTheButtonCentreThroughInputAndClicksOnTheReleaseFrame) {
  const uint64_t before = engine.clock().frameCount();
  EXPECT_FALSE(Run("press GoButton"));
  // One frame carries the press and the next the release, and the click belongs to the release.
  EXPECT_EQ(engine.clock().frameCount(), before + 2);
  EXPECT_EQ(Clicks("GoButton"), 1);
  ASSERT_EQ(probe->screenPoints.size(), 1u);
  EXPECT_FLOAT_EQ(probe->screenPoints[0].x, 270);
  EXPECT_FLOAT_EQ(probe->screenPoints[0].y, 280);
  EXPECT_EQ(probe->releases, 1);
  // The pointer is up again: a second press is a second click.
  EXPECT_FALSE(Run("press GoButton"));
  EXPECT_EQ(Clicks("GoButton"), 2);
}

TEST_F(ScriptRunnerTest, PressWithoutAUsableButtonFailsSayingWhyAndClicksNothing) {
  // Veil exists and can be seen, but it has only an image, so the search must look for a button
  // and not just for an object of that name. CoveredButton passes the checks on the button itself
  // and fails only because its tap lands on something else.
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"LockedButton", "button LockedButton is not interactable"},
      {"HiddenButton", "button HiddenButton is hidden"},
      {"InactiveButton", "button InactiveButton is hidden"},
      {"Veil", "no button named Veil"},
      {"Nobody", "no button named Nobody"},
      {"CoveredButton", "button CoveredButton did not take the tap at (270, 680): something covers it"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunFails(std::string("wait 1 frames\npress ") + c.name), c.message);
    auto failure = Run(std::string("# one\n\npress ") + c.name);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->line, 3) << c.name;
    EXPECT_EQ(Clicks(c.name), 0) << c.name;
  }
}

TEST_F(ScriptRunnerTest, TapFloorPressesWhereTheMainCameraSeesThatFloorPoint) {
  const std::pair<float, float> points[] = {{0, 0}, {2.5f, -1}, {-3, 4}, {1, 6}};
  for (auto [x, z] : points) {
    // Presses from the earlier points are dropped, so exactly one is expected each time.
    probe->floorPoints.clear();
    EXPECT_FALSE(Run("tap floor " + std::to_string(x) + " " + std::to_string(z)));
    ASSERT_EQ(probe->floorPoints.size(), 1u) << x << ", " << z;
    EXPECT_NEAR(probe->floorPoints[0].x, x, 1e-3f);
    EXPECT_NEAR(probe->floorPoints[0].z, z, 1e-3f);
  }
  // Seen from the camera at (0, 12, -9) this point lies at (0, -12, -21). Along the view direction
  // (0, -12, 9) / 15 that is (144 - 189) / 15 = -3, hence behind it.
  EXPECT_EQ(RunFails("tap floor 0 -30"), "the floor point (0, -30) is behind the main camera");
  // This point is in front of the camera but outside its view. Only the start of the message is
  // compared, because the rest depends on the projected coordinates.
  EXPECT_EQ(RunFails("tap floor 40 0").rfind("the point (", 0), 0u);
}

TEST_F(ScriptRunnerTest, TapUsesTheScreenPointAsGivenAndRefusesPointsOffTheScreen) {
  EXPECT_FALSE(Run("tap 270 280"));
  EXPECT_EQ(Clicks("GoButton"), 1);
  EXPECT_FALSE(Run("tap 10.5 900"));
  ASSERT_EQ(probe->screenPoints.size(), 2u);
  EXPECT_FLOAT_EQ(probe->screenPoints[1].x, 10.5f);
  EXPECT_FLOAT_EQ(probe->screenPoints[1].y, 900);
  // One point past the left edge, one past the 960 height and one past the 540 width.
  for (const char* off : {"tap -1 10", "tap 10 961", "tap 541 10"})
    EXPECT_NE(RunFails(off).find("is off the screen (540 x 960)"), std::string::npos) << off;
  // Still the two presses from above: a refused tap never reaches the game's input.
  EXPECT_EQ(probe->screenPoints.size(), 2u);
}

TEST_F(ScriptRunnerTest, ExpectRunsFramesUntilTheLineAppearsAndNoLonger) {
  const double start = GameTime();
  // The moments are relative to the current game time, since the clock may already have run during
  // setup.
  timeline->lines = {{start + 0.25, "early"}, {start + 2, "late"}};
  EXPECT_FALSE(Run("expect 1 early"));
  EXPECT_NEAR(GameTime() - start, 0.25, 1.5 * kFrame);
  EXPECT_EQ(RunFails("expect 0.5 late"), "no log line \"late\" within 0.5 game seconds");
  // The failed expectation used its full 0.5 seconds after the first stopped at 0.25, which makes
  // 0.75. The next may run until 2.75 and so reaches the line due at 2.
  EXPECT_NEAR(GameTime() - start, 0.75, 1.5 * kFrame);
  EXPECT_FALSE(Run("expect 2 late"));
}

TEST_F(ScriptRunnerTest, ExpectClaimsLinesInOrderOnceEachIncludingThoseLoggedBeforeIt) {
  platform::Log::Info("first");
  platform::Log::Info("second");
  platform::Log::Info("first");
  const uint64_t frame = engine.clock().frameCount();
  // Both were logged before the expectation ran: no frame is needed.
  EXPECT_FALSE(Run("expect 0 second\nexpect 0 first"));
  EXPECT_EQ(engine.clock().frameCount(), frame);
  // The first "first" came before "second", which was claimed: only one was left.
  EXPECT_EQ(RunFails("expect 0.1 first"), "no log line \"first\" within 0.1 game seconds");
  // A clear of the log between expectations loses nothing logged after it.
  platform::Log::Clear();
  platform::Log::Info("after clear");
  EXPECT_FALSE(Run("expect 0 after clear"));
  // A trailing star takes any line that begins with the text, and only such a line.
  platform::Log::Info("bot: level 3 passed in 12.5 s");
  // A failed expectation claims nothing, so the same line is still there for the next one.
  EXPECT_EQ(RunFails("expect 0.1 bot: level 2*"), "no log line \"bot: level 2*\" within 0.1 game seconds");
  EXPECT_FALSE(Run("expect 0 bot: level 3 passed*"));
}

TEST_F(ScriptRunnerTest, WaitsCountTheirOwnClock) {
  uint64_t frame = engine.clock().frameCount();
  double start = GameTime();
  EXPECT_FALSE(Run("wait 0.5 seconds\nwait 3 frames"));
  // Half a second takes 30 frames, and 30 + 3 = 33.
  EXPECT_EQ(engine.clock().frameCount(), frame + 33);
  EXPECT_NEAR(GameTime() - start, 33 * kFrame, 1e-5);

  engine.clock().SetTimeScale(0);
  frame = engine.clock().frameCount();
  start = GameTime();
  const double realStart = engine.clock().realTime();
  EXPECT_FALSE(Run("wait 1 real-seconds\nwait 2 frames"));
  // One real second takes 60 frames, and 60 + 2 = 62. Frames and real time go on at time scale 0
  // while game time stays exactly where it was.
  EXPECT_EQ(engine.clock().frameCount(), frame + 62);
  EXPECT_EQ(GameTime(), start);
  EXPECT_NEAR(engine.clock().realTime() - realStart, 62 * kFrame, 1e-5);
}

TEST_F(ScriptRunnerTest, AWaitInStoppedGameTimeGivesUpAfterTheStallLimit) {
  engine.clock().SetTimeScale(0);
  const double realStart = engine.clock().realTime();
  // Game seconds never pass at time scale 0, so without the limit this wait would not end. The
  // clock's real time advances by the frames run, so the 60 seconds are simulated ones.
  EXPECT_EQ(RunFails("wait 1 seconds").rfind("game time stood still for 60 real seconds (time scale 0)", 0), 0u);
  EXPECT_NEAR(engine.clock().realTime() - realStart, script::ScriptRunner::kStallRealSeconds, 2 * kFrame);
  // An expectation counts game seconds too and gives up under the same limit.
  EXPECT_NE(RunFails("expect 5 nothing like it").find("game time stood still"), std::string::npos);
}

TEST_F(ScriptRunnerTest, ScreenshotNeedsAWindowAndOtherwiseRunsTheTakerOnce) {
  // No screenshot taker has been set yet, so the command has to fail instead of calling an empty
  // function.
  EXPECT_EQ(RunFails("screenshot menu.png").rfind("screenshot needs a window", 0), 0u);
  std::vector<std::string> asked;
  // The taker runs frames itself and returns nothing on success. A returned text becomes the
  // failure message of the script line unchanged.
  runner.UseScreenshots([&](const std::string& path) -> std::optional<std::string> {
    asked.push_back(path);
    engine.RunFrame(kFrame);
    if (path == "full/disk.png") return std::string("cannot write full/disk.png");
    return std::nullopt;
  });
  // The path is the rest of the line, so it may contain spaces.
  EXPECT_FALSE(Run("screenshot shots/menu one.png"));
  EXPECT_EQ(RunFails("screenshot full/disk.png"), "cannot write full/disk.png");
  EXPECT_EQ(asked, (std::vector<std::string>{"shots/menu one.png", "full/disk.png"}));
}

TEST_F(ScriptRunnerTest, PrefsAreWrittenWithTheirTypeAndPrintedBack) {
  fixtures::ScratchPrefs prefs;
  EXPECT_FALSE(Run("pref set Level int 4\npref set Volume float 0.1\npref set Name string Ann Lee\n"
                   "pref get Level\npref get Volume\npref get Name\npref get Missing"));
  EXPECT_EQ(platform::Prefs::GetInt("Level"), 4);
  EXPECT_FLOAT_EQ(platform::Prefs::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(platform::Prefs::GetString("Name"), "Ann Lee");
  // A missing pref prints "absent" and does not fail the script. 0.1 has no exact float value, and
  // widened to a double it would print as about 0.10000000149, so the text must be made from the
  // float itself.
  EXPECT_EQ(printed.str(), "pref Level int 4\npref Volume float 0.1\npref Name string Ann Lee\npref Missing absent\n");
}

TEST_F(ScriptRunnerTest, AdCommandsWithoutTheScriptedNetworkFail) {
  // This fixture never calls UseAds, and the command must then end as an ordinary script failure.
  EXPECT_EQ(RunFails("ad available on"), "ad commands need the scripted ad network, which is not installed");
}

}  // namespace
