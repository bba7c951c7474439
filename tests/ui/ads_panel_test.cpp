/*
 * Checks the revive offer that follows a lost game: its countdown, the video that can be watched
 * meanwhile and the change to the game over panel. StartAndLose brings the offer up, then the
 * tests step frames and read the timer's fill, which drops from 1 to 0. Running out shows game
 * over; a video watched to its reward starts the game again and sets AdsVideo to 1, with which a
 * further loss skips the offer.
 */
#include "ui/ads_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "fixtures/event_probe.h"
#include "fixtures/game_scene.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace {

using platform::Prefs;

class AdsPanelTest : public fixtures::GameSceneTest {
 protected:
  // The offer opens inside Game_Over, so its first countdown step has already run when this
  // returns.
  void StartAndLose(float score = 450) {
    LoadGame();
    game().controller->LetsGo_GameStartClick();
    game().player->totalPoints = score;
    game().controller->Game_Over(false);
  }
  AdsPanel& offer() { return *game().adsPanel; }
  float Fill() { return offer().adsTimer->fillAmount(); }
  bool GameOverShown() { return Shown(game().gameOverPanel->gameOverCanvas); }
  // Frames until the offer closes; the fill seen in each frame before.
  std::vector<float> RunCountdown(double frameSeconds, int limit) {
    std::vector<float> fills;
    // The limit ends the loop if the offer never closes, so a broken countdown fails a check
    // instead of hanging.
    while (offer().IsOfferOpen() && static_cast<int>(fills.size()) < limit) {
      Frames(1, frameSeconds);
      // Asked again after the frame, so the frame that closes the offer adds no fill.
      if (offer().IsOfferOpen()) fills.push_back(Fill());
    }
    return fills;
  }
};

TEST_F(AdsPanelTest, AFirstLossOpensAFullCountdownThatEmptiesOverTenSecondsOfGameTime) {
  StartAndLose();
  EXPECT_TRUE(Shown(offer().adsCanvas));
  // One step of 1/60 s out of ten seconds takes off 1/600.
  EXPECT_FLOAT_EQ(Fill(), 1 - 1.0f / 600) << "the first step runs at the opening";
  std::vector<float> fills = RunCountdown(1.0 / 60, 1000);
  // 600 steps of 1/60 s; float sums may land a step either side of zero.
  EXPECT_GE(fills.size(), 597u);
  EXPECT_LE(fills.size(), 601u);
  for (std::size_t i = 1; i < fills.size(); ++i) ASSERT_LT(fills[i], fills[i - 1]) << "frame " << i;
  // The opening's step and 300 frames make 301 steps: 1 - 301/600 is about 0.4983, within the
  // tolerance.
  EXPECT_NEAR(fills[299], 0.5f, 0.002f);
  EXPECT_FALSE(offer().IsOfferOpen());
  EXPECT_TRUE(GameOverShown());
}

TEST_F(AdsPanelTest, ARemainingTimeOfExactlyZeroHasRunOut) {
  LoadGame();
  game().controller->LetsGo_GameStartClick();
  // Run before the loss, so that the step taken at the opening also lasts a quarter second.
  Frames(1, 0.25);  // quarter seconds sum exactly: the countdown reaches 0, not a hair above
  game().controller->Game_Over(false);
  std::vector<float> fills = RunCountdown(0.25, 100);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.back(), 0) << "the fill is drawn at zero once";
  // The opening goes to 9.75 s; the frames then draw 9.5 down to 0, which is 38 steps of 0.25 plus
  // one, so 39 fills.
  EXPECT_EQ(fills.size(), 39u) << "steps at 9.75 ... 0 with the opening's, then the close";
  EXPECT_TRUE(GameOverShown());
}

TEST_F(AdsPanelTest, TheCountdownStandsStillWithoutGameTime) {
  StartAndLose();
  Frames(120);
  float before = Fill();
  platform::Time::SetTimeScale(0);  // what a playing video does
  // At 1/60 s a frame this is 15 seconds, enough to empty the timer if it counted real time.
  Frames(900);
  EXPECT_EQ(Fill(), before);
  EXPECT_TRUE(offer().IsOfferOpen());
  platform::Time::SetTimeScale(1);
  Frames(1);
  EXPECT_LT(Fill(), before) << "resumes from the same value";
  // One frame takes about 0.0017, so a drop of 0.01 would mean that the stopped time had been
  // caught up.
  EXPECT_GT(Fill(), before - 0.01f);
}

TEST_F(AdsPanelTest, WatchingWithNoVideoAvailableLeavesTheCountdownRunning) {
  StartAndLose();
  Frames(60);
  float before = Fill();
  offer().WatchVideoClick();
  EXPECT_EQ(videos().shows, 0);
  Frames(60);
  EXPECT_TRUE(offer().IsOfferOpen());
  EXPECT_LT(Fill(), before);
}

TEST_F(AdsPanelTest, AVideoClosedEarlyFreezesTheCountdownAndResumesItFromTheSameValue) {
  StartAndLose();
  videos().SetAvailable(true);
  // Set before the click, so the outcome is in place when the show begins.
  videos().SetNextOutcome(ScriptedRewardedVideo::Outcome::CloseEarly);
  Frames(60);
  float before = Fill();
  offer().WatchVideoClick();
  ASSERT_TRUE(videos().playing());
  Frames(900);  // longer than the whole countdown
  EXPECT_EQ(Fill(), before);
  EXPECT_TRUE(offer().IsOfferOpen());

  videos().Finish();
  EXPECT_TRUE(offer().IsOfferOpen()) << "no reward, the offer stays";
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 0);
  Frames(1);
  EXPECT_LT(Fill(), before);
  EXPECT_GT(Fill(), before - 0.01f);
}

TEST_F(AdsPanelTest, AVideoWatchedToItsRewardRevivesTheGame) {
  StartAndLose(450);
  videos().SetAvailable(true);
  // Created after StartAndLose, so it counts only the start that the reward causes.
  fixtures::EventProbe<> started(GameController::LetsGo);
  offer().WatchVideoClick();
  Frames(30);
  videos().Finish();
  EXPECT_EQ(started.Count(), 1u);
  EXPECT_FALSE(offer().IsOfferOpen());
  EXPECT_FALSE(Shown(offer().adsCanvas));
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 1);
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_EQ(game().player->totalPoints, 450);
  // More than the 600 steps of a whole countdown.
  Frames(700);
  EXPECT_FALSE(GameOverShown()) << "the stopped countdown never closes to game over";
}

TEST_F(AdsPanelTest, RunningOutShowsTheLostGameAndClearsTheArena) {
  StartAndLose(450);
  // The canvas, the counter and the life are put in a state that running out has to change, so the
  // checks below cannot pass by default.
  game().hud->OnCanvas();
  game().spawner->counter = 2;
  game().player->playerLife = 0;
  fixtures::EventProbe<> cleared(GameController::ReplayDestroyEnemy);
  // Ten frames more than the 600 steps, to cover rounding in the float sums.
  Frames(610);
  EXPECT_TRUE(GameOverShown());
  EXPECT_FALSE(Shown(offer().adsCanvas));
  EXPECT_FALSE(Shown(game().hud->levelFillBarCanvas));
  EXPECT_FALSE(Shown(game().mainPanel->mainCanvas));
  EXPECT_EQ(game().gameOverPanel->getScoreTxt->text, "450");
  // The percentage is taken of 1000 points: 450 gives 45.00, and a score of 1 gives 0.10.
  EXPECT_EQ(game().gameOverPanel->perCompletedTxt->text, "45.00% Completed");
  EXPECT_EQ(cleared.Count(), 1u);
  EXPECT_TRUE(platform::Log::Contains("Hellloo1111111111111111111"));
  EXPECT_EQ(game().player->playerLife, 100);
}

TEST_F(AdsPanelTest, WithTheReviveUsedTheLossGoesStraightToGameOver) {
  LoadGame();
  game().controller->LetsGo_GameStartClick();
  // Marks the revive as used before the loss, since Game_Over decides then whether to open the
  // offer.
  Prefs::SetInt("AdsVideo", 1);
  game().player->totalPoints = 1;
  game().controller->Game_Over(false);
  EXPECT_FALSE(offer().IsOfferOpen());
  EXPECT_FALSE(Shown(offer().adsCanvas));
  EXPECT_TRUE(GameOverShown());
  EXPECT_EQ(game().gameOverPanel->perCompletedTxt->text, "0.10% Completed");
}

TEST_F(AdsPanelTest, OpeningAgainWhileCountingRestartsOneCountdown) {
  StartAndLose();
  Frames(120);
  game().controller->Game_Over(false);
  EXPECT_FLOAT_EQ(Fill(), 1 - 1.0f / 600);
  Frames(60);
  // A first countdown still running beside the new one would take two steps a frame and leave
  // about 0.80 instead of 0.90.
  EXPECT_NEAR(Fill(), 1 - 61.0f / 600, 1e-4f) << "one step per frame";
}

TEST_F(AdsPanelTest, StopAllHaltsTheCountdownButLeavesTheCanvas) {
  StartAndLose();
  offer().StopAll();
  // Read after StopAll, so it is the value at which the fill has to stay.
  float before = Fill();
  Frames(700);
  EXPECT_EQ(Fill(), before);
  EXPECT_TRUE(Shown(offer().adsCanvas));
  EXPECT_FALSE(GameOverShown());
}

}  // namespace
