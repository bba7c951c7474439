/*
 * Plays the real main scene from outside: a test boots it, presses buttons by name, lets frames
 * pass, then reads the result from panel canvases, stored preferences, the time scale and the
 * engine's frame-rate limit. The script registry is the way in to the panels, the player and the
 * game controller. Going home or to the next level loads the scene again, so checks after such a
 * step look the registry up anew instead of keeping the earlier reference. A second fixture adds
 * the back key and focus changes.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "flow/game_controller.h"
#include "platform/objects/application.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "player/player.h"
#include "ui/ads_panel.h"
#include "ui/frame_pacing.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_widgets.h"
#include "ui/rate_us_panel.h"
#include "viruses/generate_virus.h"

namespace {

using MainSceneTest = fixtures::MainSceneTest;

// A handle that was never assigned counts as hidden, so a false result alone does not prove that
// the panel has a canvas.
bool Visible(const platform::Handle<platform::Canvas>& canvas) { return canvas && canvas->enabled(); }

TEST_F(MainSceneTest, OpensOnTheMenuWithEveryPanelWiredAndTheLevelTableResolved) {
  Boot();
  ScriptManger& r = registry();
  EXPECT_TRUE(Visible(r.mainPanel->mainCanvas));
  EXPECT_FALSE(Visible(r.levelFillBarPanel->levelFillBarCanvas));
  for (const auto* canvas : {&r.gameOverPanel->gameOverCanvas, &r.gameWinPanel->gameWinCanvas,
                             &r.pausePanel->mainCanvas, &r.rateUsPanel->rateUsCanvas, &r.adsPanel->adsCanvas})
    EXPECT_FALSE(Visible(*canvas));
  const GameController& controller = *r.gameController;
  ASSERT_EQ(controller.level_Datas.size(), 20u);
  // An empty virus list or a template handle that resolves to nothing would otherwise surface only
  // when that level is played.
  for (const Level_Data& level : controller.level_Datas) {
    ASSERT_FALSE(level.virus.empty());
    for (const auto& templ : level.virus) EXPECT_TRUE(templ.Get() != nullptr);
  }
  EXPECT_EQ(r.mainPanel->highScoreText->text, "0");
  EXPECT_EQ(r.levelFillBarPanel->levelText->text, "Level 1");
}

// Frame pacing and the back key know a panel only by the canvas its rules name: one built without
// it would silently keep every frame and ignore the back key.
TEST_F(MainSceneTest, EveryPanelsRulesNameTheCanvasThatShowsIt) {
  Boot();
  ScriptManger& r = registry();
  const std::pair<const Panel*, const platform::Handle<platform::Canvas>*> panels[] = {
      {r.mainPanel.Get(), &r.mainPanel->mainCanvas},
      {r.levelFillBarPanel.Get(), &r.levelFillBarPanel->levelFillBarCanvas},
      {r.pausePanel.Get(), &r.pausePanel->mainCanvas},
      {r.adsPanel.Get(), &r.adsPanel->adsCanvas},
      {r.gameOverPanel.Get(), &r.gameOverPanel->gameOverCanvas},
      {r.gameWinPanel.Get(), &r.gameWinPanel->gameWinCanvas},
      {r.rateUsPanel.Get(), &r.rateUsPanel->rateUsCanvas}};
  for (const auto& [panel, canvas] : panels) {
    ASSERT_TRUE(canvas->Get() != nullptr);
    EXPECT_EQ(panel->panelCanvas.Get(), canvas->Get()) << panel->gameObject().name;
  }
  // The table above lists known panels by hand; this sweep also catches a panel in the world that
  // nobody added to it.
  for (const auto& found : Panel::All(engine.world()))
    EXPECT_TRUE(found->panelCanvas.Get() != nullptr) << found->gameObject().name;
}

// What the player sees in the first drawn frame of every fresh main scene: the menu over a hidden
// display whose health already reads full, never the display as built.
TEST_F(MainSceneTest, EveryLoadOfTheMainSceneIsFirstDrawnSetUp) {
  std::vector<std::string> firstFrames;
  // Limits the record to one entry per load: seeing the boot scene arms the flag, and the first
  // drawn frame of the main scene uses it up. It starts armed so that the first load counts even
  // if no frame of the boot scene was drawn.
  bool freshLoad = true;
  onDraw = [&] {
    if (engine.scenes().IsLoaded(kBootSceneName)) freshLoad = true;
    if (!freshLoad || !engine.scenes().IsLoaded(kMainSceneName)) return;
    freshLoad = false;
    const LevelFillBarPanel& hud = *registry().levelFillBarPanel;
    firstFrames.push_back(std::string(Visible(registry().mainPanel->mainCanvas) ? "menu" : "no menu") +
                          (Visible(hud.levelFillBarCanvas) ? ", display" : "") + ", health " +
                          hud.playerHealthText->text);
  };
  Boot();
  PressButton("PlayButton");
  registry().gameController->HomeClick();
  // The first load gave one entry, so a size of 2 means the scene reached by going home has been
  // drawn; the next level's scene makes it 3.
  ASSERT_TRUE(RunUntil([&] { return firstFrames.size() == 2; }, 5));
  registry().gameController->NextClick();
  ASSERT_TRUE(RunUntil([&] { return firstFrames.size() == 3; }, 5));
  // A display left visible on first draw would read "menu, display, health 100%" and fail here, as
  // would a health text not yet filled in.
  EXPECT_EQ(firstFrames, std::vector<std::string>(3, "menu, health 100%"));
}

// Half the frames on the menu, the cards and a stopped game; all of them while a game runs.
TEST_F(MainSceneTest, OnlyARunningGameAsksForEveryFrame) {
  Boot();
  EXPECT_EQ(engine.frameRateLimit(), FramePacing::kCalmFramesPerSecond) << "the menu";
  PressButton("PlayButton");
  Frames(1);
  EXPECT_EQ(engine.frameRateLimit(), 0) << "a game";
  ScriptManger& r = registry();
  const struct {
    const char* screen;
    platform::Handle<platform::Canvas> canvas;
  } cards[] = {{"the revive offer", r.adsPanel->adsCanvas},
               {"game over", r.gameOverPanel->gameOverCanvas},
               {"level passed", r.gameWinPanel->gameWinCanvas},
               {"the rate-us pop-up", r.rateUsPanel->rateUsCanvas}};
  // The canvases are switched directly, without playing up to each card. Hiding one must bring the
  // limit back to 0 before the next is shown, so that every card is judged on its own.
  for (const auto& card : cards) {
    PanelWidgets::Show(card.canvas, true);
    Frames(1);
    EXPECT_EQ(engine.frameRateLimit(), FramePacing::kCalmFramesPerSecond) << card.screen;
    PanelWidgets::Show(card.canvas, false);
    Frames(1);
    EXPECT_EQ(engine.frameRateLimit(), 0) << "after " << card.screen;
  }
  // No card is showing by now, so the stopped clock alone has to bring the calm rate.
  platform::Time::SetTimeScale(0);  // the pause panel, a video
  Frames(1);
  EXPECT_EQ(engine.frameRateLimit(), FramePacing::kCalmFramesPerSecond) << "a stopped game";
  platform::Time::SetTimeScale(1);
  Frames(1);
  EXPECT_EQ(engine.frameRateLimit(), 0) << "the game again";
}

// The bot plays the first level through the real buttons, taps and physics until it is passed.
TEST_F(MainSceneTest, ABotPassesTheFirstLevelFromThePlayButton) {
  Boot();
  Shot("menu");
  PressButton("PlayButton");
  ScriptManger& r = registry();
  EXPECT_TRUE(Visible(r.levelFillBarPanel->levelFillBarCanvas));
  EXPECT_FALSE(Visible(r.mainPanel->mainCanvas));
  EXPECT_FALSE(r.mainPanel->lestStartGameBtn->interactable);

  // The round limit turns a bot that never reaches the target into a failed assertion below
  // instead of an endless loop.
  for (int round = 0; round < 40 && !Visible(r.gameWinPanel->gameWinCanvas); ++round) {
    PlayAimingAtViruses(3);
    if (round == 3) Shot("playing");
    // A loss would open the revive offer; this level is easy enough that the bot never loses.
    ASSERT_FALSE(Visible(r.adsPanel->adsCanvas)) << "lost with " << r.player->totalPoints << " points";
  }
  ASSERT_TRUE(Visible(r.gameWinPanel->gameWinCanvas));
  Shot("passed");
  EXPECT_GE(r.player->totalPoints, static_cast<float>(r.player->targetPoints));
  EXPECT_EQ(r.gameWinPanel->passedLevelTxt->text, "1");
  // The stored level counts from zero while the texts count from one: passing "Level 1" shows "1"
  // as the level passed and stores 1, which the next scene displays as "Level 2".
  EXPECT_EQ(platform::Prefs::GetInt("CurrentLevel"), 1);
  EXPECT_GT(platform::Prefs::GetInt("HighScore"), 0);

  PressButton("NextButton");
  // Goes through the static instance, checked for null, because the button replaces the scene that
  // r refers to. The old scene cannot satisfy the wait, since its text still says "Level 1".
  ASSERT_TRUE(RunUntil([&] { return ScriptManger::instance && Visible(ScriptManger::instance->mainPanel->mainCanvas) &&
                                    ScriptManger::instance->levelFillBarPanel->levelText->text == "Level 2"; },
                       5));
}

}  // namespace

namespace {

class InterruptionTest : public fixtures::MainSceneTest {
 protected:
  // The quit request is kept statically in Application, not in the fixture, so it would carry over
  // into later tests.
  void TearDown() override { platform::Application::ClearQuit(); }
  void PressBack() {
    // Queued input takes effect only when a frame runs, hence the single frame that follows.
    engine.QueueInput([](platform::InputState& input) { input.backPressed = true; });
    Frames(1);
  }
};

TEST_F(InterruptionTest, BackPausesAndResumesAPlayedGameAndQuitsOnlyFromTheMenu) {
  Boot();
  ScriptManger& r = registry();
  PressButton("PlayButton");
  PressBack();
  EXPECT_TRUE(Visible(r.pausePanel->mainCanvas));
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  EXPECT_FALSE(platform::Application::QuitRequested());
  PressBack();
  EXPECT_FALSE(Visible(r.pausePanel->mainCanvas));
  EXPECT_TRUE(Visible(r.levelFillBarPanel->levelFillBarCanvas));
  EXPECT_EQ(platform::Time::TimeScale(), 1);

  PressButton("PauseButton");
  PressButton("HomeButton");
  // Starting a game makes the start button non-interactable, so waiting for an interactable one
  // tells a fresh menu from the scene being left.
  ASSERT_TRUE(RunUntil([&] { return ScriptManger::instance && Visible(ScriptManger::instance->mainPanel->mainCanvas) &&
                                    ScriptManger::instance->mainPanel->lestStartGameBtn->interactable; },
                       5));
  Frames(2);
  PressBack();
  EXPECT_TRUE(platform::Application::QuitRequested());
}

TEST_F(InterruptionTest, LosingFocusPausesOnlyARunningGame) {
  Boot();
  ScriptManger& r = registry();
  // Raised by hand in place of the platform: true stands for the application going to the
  // background, false for its return.
  platform::Application::PauseChanged.Raise(true);
  EXPECT_FALSE(Visible(r.pausePanel->mainCanvas)) << "the menu has nothing to pause";
  PressButton("PlayButton");
  platform::Application::PauseChanged.Raise(true);
  EXPECT_TRUE(Visible(r.pausePanel->mainCanvas));
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  platform::Application::PauseChanged.Raise(false);
  EXPECT_TRUE(Visible(r.pausePanel->mainCanvas)) << "coming back leaves the choice to resume to the player";
}

}  // namespace
