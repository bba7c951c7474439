/*
 * Checks the menu's leaderboard and achievements buttons against a scripted provider that logs
 * each call as a string. A small scene holds the leaderboard service and a main panel; tests press
 * a button or raise the game-over event, then compare the log, where order counts. Sign-in ends
 * only when a test finishes it, so a test chooses success or failure and clears the log before the
 * step it examines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/game_scene.h"
#include "flow/game_controller.h"
#include "platform/storage/prefs.h"
#include "platform/interface/ui.h"
#include "scenes/menu_services.h"
#include "scenes/ui_kit.h"
#include "services/leaderboard.h"
#include "fixtures/scripted_services.h"
#include "ui/main_panel.h"

namespace {

using Calls = std::vector<std::string>;
using platform::UiSystem;

class MenuServicesTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene([](platform::Scene& s) {
      s.CreateObject("Game Services").AddComponent<Leaderboard>();
      auto& canvas = ui_kit::MakeCanvas(s, "Main Menu", 20, true);
      auto& panel = canvas.gameObject().AddComponent<MainPanel>();
      panel.mainCanvas = &canvas;
      BuildMenuServices(canvas.gameObject(), panel);
    });
    Frames(1);
  }
  // Adding 0.5 before the cast rounds to the nearest frame: 0.5 seconds gives 30.5, cut to 30.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  void SignIn() {
    // Time has to pass first so that the attempt made at start-up is pending when it is finished.
    RunSeconds(0.5);
    services.provider->FinishSignIn(true);
    services.provider->calls.clear();
  }
  platform::GameObject* Named(const std::string& name) {
    // Matches by name alone, so a hidden object is found too.
    for (const auto& object : engine.world().objects())
      if (object->name == name) return object.get();
    return nullptr;
  }

  fixtures::ScratchPrefs prefs;
  fixtures::ScriptedServices services;
};

TEST_F(MenuServicesTest, TheTwoButtonsSitInTheirColumnAtTheRightEdge) {
  const platform::Vector2 screen{540, 960};
  for (const char* name : {"LeaderboardButton", "AchievementsButton"}) {
    platform::GameObject* button = Named(name);
    ASSERT_NE(button, nullptr) << name;
    auto rect = UiSystem::ScreenRect(*button, screen);
    ASSERT_TRUE(rect.has_value()) << name;
    // The column: x 460..524, y 150..300 from the top (the screen's origin is at the bottom).
    EXPECT_GE(rect->min.x, 460) << name;
    EXPECT_LE(rect->max.x, 524) << name;
    // With the origin at the bottom, max.y is the upper edge, and subtracting it from 960 gives
    // the distance from the top.
    EXPECT_GE(screen.y - rect->max.y, 150) << name;
    EXPECT_LE(screen.y - rect->min.y, 300) << name;
  }
  auto leaderboard = *UiSystem::ScreenRect(*Named("LeaderboardButton"), screen);
  auto achievements = *UiSystem::ScreenRect(*Named("AchievementsButton"), screen);
  EXPECT_LT(achievements.max.y, leaderboard.min.y) << "one below the other, not overlapping";
}

TEST_F(MenuServicesTest, TheLeaderboardButtonSignsInThenShowsTheLeaderboards) {
  RunSeconds(0.5);
  // The failed start-up attempt leaves the player signed out, so the first press must start a new
  // sign-in and show no page.
  services.provider->FinishSignIn(false);
  services.provider->calls.clear();
  ASSERT_TRUE(UiSystem::PressButtonNamed(engine, "LeaderboardButton"));
  RunSeconds(0.5);
  EXPECT_EQ(services.provider->calls, (Calls{"Activate", "Authenticate"}));
  services.provider->FinishSignIn(true);
  services.provider->calls.clear();

  ASSERT_TRUE(UiSystem::PressButtonNamed(engine, "LeaderboardButton"));
  // Both scores are sent before the page opens, which is why the show call must come last.
  EXPECT_EQ(services.provider->CallsStartingWith("ReportScore").size(), 2u);
  EXPECT_EQ(services.provider->calls.back(), "ShowLeaderboardUI");
}

TEST_F(MenuServicesTest, AchievementsAreReportedWhenTheirButtonIsPressedAndWhenAGameEnds) {
  SignIn();
  // Exactly the count at which the 100-kill achievement is due.
  platform::Prefs::SetInt("SmallKill", 100);
  const std::string unlock = "ReportProgress " + Leaderboard::KillSmall100Virus.Value() + " 100";

  ASSERT_TRUE(UiSystem::PressButtonNamed(engine, "AchievementsButton"));
  EXPECT_EQ(services.provider->calls, (Calls{unlock, "ShowAchievementsUI"})) << "reported before the page opens";
  services.provider->calls.clear();

  GameController::Gameover.Raise();
  // The same unlock is reported again although the button press already sent it, this time without
  // opening a page.
  EXPECT_EQ(services.provider->calls, (Calls{unlock}));
  services.provider->calls.clear();

  // The game-over event is static and outlives the scene, so a binding left behind would still
  // report here.
  LoadScene([](platform::Scene&) {});  // the menu's scene is gone: its binding with it
  GameController::Gameover.Raise();
  EXPECT_TRUE(services.provider->calls.empty());
}

}  // namespace
