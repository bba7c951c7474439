/*
 * Calls the panels' methods in a loaded game and compares labels, canvases, clips and stored
 * preferences with small tables of expected values. Preferences read during the load have to be
 * set before LoadGame, and tests that walk through several installs call Restart first for each
 * one. Values set after the load act only through the method under test, so some cases reset them
 * by hand.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/game_scene.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"

namespace {

using platform::Prefs;

class PanelsTest : public fixtures::GameSceneTest {};

TEST_F(PanelsTest, TheMenuOpensWithTheStoredHighScoreAndTheMoreGamesObject) {
  // -1 stands for an install without a stored score: nothing is written, and the label must show
  // 0.
  for (int stored : {-1, 0, 4321}) {
    SCOPED_TRACE(stored);
    Restart();
    if (stored >= 0) Prefs::SetInt("HighScore", stored);
    LoadGame();
    EXPECT_EQ(game().mainPanel->highScoreText->text, std::to_string(stored >= 0 ? stored : 0));
    EXPECT_TRUE(game().mainPanel->moreGamesObj->activeSelf());
    EXPECT_TRUE(Shown(game().mainPanel->mainCanvas));
  }
}

TEST_F(PanelsTest, HighScoreSetKeepsTheGreaterTruncatedAndLeavesTheLabel) {
  struct Case {
    float score;
    int stored;
  };
  // The fraction is dropped, so 250.9 is stored as 250. 199.5 loses to the stored 200, and 200.5
  // ends at 200 whether it replaces the old value or not.
  const Case cases[] = {{250.0f, 250}, {250.9f, 250}, {200.0f, 200}, {199.5f, 200}, {200.5f, 200}};
  LoadGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.score);
    // Put back for every case, because an earlier one may have left 250 behind.
    Prefs::SetInt("HighScore", 200);
    game().mainPanel->HighScoreSet(c.score);
    EXPECT_EQ(Prefs::GetInt("HighScore"), c.stored);
    EXPECT_EQ(game().mainPanel->highScoreText->text, "0") << "shown from the next load";
  }
}

TEST_F(PanelsTest, ScoresShowInTheirShortestForm) {
  LoadGame();
  struct Case {
    float score;
    const char* text;
  };
  // Whole scores carry no decimal point, 62.5 keeps its one decimal, and a million is written out
  // where a default stream would print 1e+06.
  for (const Case& c : {Case{120, "120"}, Case{62.5f, "62.5"}, Case{1000000, "1000000"}, Case{0, "0"}}) {
    game().hud->Score(c.score);
    game().gameOverPanel->Score(c.score);
    EXPECT_EQ(game().hud->scoreText->text, c.text);
    EXPECT_EQ(game().gameOverPanel->getScoreTxt->text, c.text);
  }
}

TEST_F(PanelsTest, CompletionAlwaysHasTwoDecimals) {
  LoadGame();
  struct Case {
    float score;
    int target;
    const char* text;
  };
  // The number is score times 100 over target, so 2 of 3 gives 66.67. 1 of 800 is exactly 0.125
  // and must round up to 0.13, where formatting it with "%.2f" commonly gives 0.12. Above the
  // target the value is not capped.
  const Case cases[] = {
      {450, 1000, "45.00% Completed"}, {1, 3, "33.33% Completed"},     {1000, 1000, "100.00% Completed"},
      {0, 1000, "0.00% Completed"},    {2, 3, "66.67% Completed"},     {1, 800, "0.13% Completed"},
      {1250, 1000, "125.00% Completed"},
  };
  for (const Case& c : cases) {
    game().gameOverPanel->PerCompleted(c.score, c.target);
    EXPECT_EQ(game().gameOverPanel->perCompletedTxt->text, c.text);
  }
}

TEST_F(PanelsTest, PassedLevelShowsTheNumberItIsGiven) {
  LoadGame();
  game().gameWinPanel->PassedLevel(3);
  EXPECT_EQ(game().gameWinPanel->passedLevelTxt->text, "3");
}

TEST_F(PanelsTest, PauseStopsGameTimeAndSwapsTheDisplayResumeRestoresBoth) {
  LoadGame();
  // The display is switched on first, so that finding it hidden after the pause means something.
  game().hud->OnCanvas();
  game().hud->TimeScale_Zero();
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  EXPECT_TRUE(Shown(game().pausePanel->mainCanvas));
  EXPECT_FALSE(Shown(game().hud->levelFillBarCanvas));
  double before = platform::Time::SinceStart();
  Frames(30);
  // An exact comparison of doubles is right here, since nothing at all may be added during the 30
  // frames.
  EXPECT_EQ(platform::Time::SinceStart(), before) << "game time stands still while paused";

  game().pausePanel->TimeScale_One();
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(Shown(game().pausePanel->mainCanvas));
  EXPECT_TRUE(Shown(game().hud->levelFillBarCanvas));
}

TEST_F(PanelsTest, RateUsOpensOnTheSecondPassOnlyAndNeverAfterTheClick) {
  struct Case {
    const char* name;
    int clicked;
    bool opens[4];  // passes 1 to 4
  };
  // The stored count goes up on each pass, even after a rating, but the pop-up opens only when it
  // reaches 2 and no click is stored.
  const Case cases[] = {{"not rated", 0, {false, true, false, false}}, {"already rated", 1, {false, false, false, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Prefs::SetInt("RateUsClick", c.clicked);
    LoadGame();
    RateUsPanel& rate = *game().rateUsPanel;
    for (int pass = 0; pass < 4; ++pass) {
      SCOPED_TRACE("pass " + std::to_string(pass + 1));
      // Closes the pop-up and stops its clip before each pass. Otherwise the third pass would
      // still find what the second one opened.
      rate.OffCanvas();
      rate.rateUsAnim->Stop();
      rate.OnCanvas();
      EXPECT_EQ(Prefs::GetInt("RateUs"), pass + 1);
      EXPECT_EQ(Shown(rate.rateUsCanvas), c.opens[pass]);
      EXPECT_EQ(rate.rateUsAnim->IsPlaying("RateUsOpen"), c.opens[pass]);
    }
  }
}

TEST_F(PanelsTest, RateUsClickIsRememberedAndKeepsThePopUpOpen) {
  LoadGame();
  RateUsPanel& rate = *game().rateUsPanel;
  // Two passes are needed, because the first only counts and the second opens the pop-up.
  rate.OnCanvas();
  rate.OnCanvas();
  ASSERT_TRUE(Shown(rate.rateUsCanvas));
  rate.RateUsClick();
  EXPECT_EQ(Prefs::GetInt("RateUsClick"), 1);
  EXPECT_TRUE(Shown(rate.rateUsCanvas));
  rate.OffCanvas();
  EXPECT_FALSE(Shown(rate.rateUsCanvas));
}

TEST_F(PanelsTest, TheOpeningClipQueuesBehindAPlayingOne) {
  LoadGame();
  platform::Animation& anim = *game().rateUsPanel->rateUsAnim;
  anim.clips.push_back(platform::AnimationClip{"Idle", 1, false, {}});
  anim.Play("Idle");
  game().rateUsPanel->RateUsAnim();
  EXPECT_TRUE(anim.IsPlaying("Idle"));
  // The frames have to carry time past the end of Idle, whose length is 1, but not past the end of
  // the clip queued behind it.
  Frames(70);
  EXPECT_TRUE(anim.IsPlaying("RateUsOpen"));
}

}  // namespace
