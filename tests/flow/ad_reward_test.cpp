/*
 * Plays the revive offer from a lost game through a scripted video and checks what comes back
 * afterwards: game time, audio, the countdown and the game itself. The fixture starts a game,
 * loses it and makes a video available, so each test begins with the offer open. From there a test
 * presses the watch button, which freezes time, and then finishes the video, which delivers the
 * reward and the close. Revives are counted through the LetsGo event, which is static and shared,
 * so listeners have to be removed again.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fixtures/game_scene.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/outside/ads.h"
#include "platform/interface/audio.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace {

// The revive through the game's own scene: a lost game, the offer, the video.
class AdRewardTest : public fixtures::GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    LoadGame();
    GameController::LetsGo.Add(this, [this] { ++letsGoRaised; });
    game().controller->LetsGo_GameStartClick();
    // The start click has raised LetsGo as well; counting from zero here leaves only the raises
    // made by a revive.
    letsGoRaised = 0;
    game().controller->Game_Over(false);
    videos().SetAvailable(true);
  }
  // The event outlives the fixture, and a listener left on it would write to a counter that no
  // longer exists.
  void TearDown() override { GameController::LetsGo.Remove(this); }
  bool OfferShown() { return Shown(game().adsPanel->adsCanvas); }
  float CountdownFill() { return game().adsPanel->adsTimer->fillAmount(); }

  int letsGoRaised = 0;
};

TEST_F(AdRewardTest, ARewardRevivesOnceAndTheCloseThatFollowsRestoresTimeAndAudio) {
  ASSERT_TRUE(OfferShown());
  videos().SetReward({5, "Coins"});  // whatever it pays, a reward is one revive
  game().adsPanel->WatchVideoClick();
  ASSERT_EQ(videos().shows, 1);
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  EXPECT_TRUE(platform::Audio::IsPaused());
  videos().Finish();
  EXPECT_EQ(platform::Log::Count("vela-script: I got RewardedVideoAdRewardedEvent, amount = 5 name = Coins"), 1u);
  EXPECT_EQ(letsGoRaised, 1);
  EXPECT_EQ(platform::Prefs::GetInt("AdsVideo"), 1);
  EXPECT_FALSE(OfferShown());
  EXPECT_FALSE(Shown(game().gameOverPanel->gameOverCanvas));
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(platform::Audio::IsPaused());
  // Raised straight on the platform event, with no video behind it. The first reward has closed
  // the offer, so this one finds nothing to revive.
  platform::Ads::RewardedVideoAdRewarded.Raise({1, "Revive"});
  EXPECT_EQ(letsGoRaised, 1) << "a reported reward twice over still revives once";
  // The countdown loses a tenth of its fill in 60 frames, so 660 frames are more than a whole one.
  Frames(60 * 11);
  EXPECT_FALSE(Shown(game().gameOverPanel->gameOverCanvas)) << "no countdown left to end the game";
}

TEST_F(AdRewardTest, AVideoClosedEarlyRestoresTimeAndAudioAndTheCountdownGoesOnFromWhereItStood) {
  Frames(120);
  videos().SetNextOutcome(ScriptedRewardedVideo::Outcome::CloseEarly);
  game().adsPanel->WatchVideoClick();
  float atShow = CountdownFill();
  Frames(120);
  // Exact equality is meant: with the time scale at 0 the countdown must not move at all during
  // these 120 frames.
  EXPECT_EQ(CountdownFill(), atShow) << "frozen while the video plays";
  videos().Finish();
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(platform::Audio::IsPaused());
  EXPECT_EQ(letsGoRaised, 0);
  EXPECT_EQ(platform::Prefs::GetInt("AdsVideo"), 0);
  EXPECT_TRUE(OfferShown());
  Frames(60);
  // One second costs a tenth of the fill; the tolerance of 0.01 is worth about six frames.
  EXPECT_NEAR(CountdownFill(), atShow - 0.1f, 0.01f);
}

// The ad service only raises its events; what the player sees happens in the same order as when
// it called the controller: the reward's line, the revive while the video is still up, then the
// close that gives time back.
TEST_F(AdRewardTest, TheReviveComesAfterTheRewardLineAndBeforeTheClose) {
  // What the log and the clock show at the moment LetsGo is raised; after Finish returns, the
  // order could no longer be told from the counts.
  struct AtRevive {
    std::size_t rewardLines = 0;
    std::size_t closeLines = 0;
    float timeScale = -1;
  };
  std::vector<AtRevive> revives;
  // The vector's address is the key, so this listener can be removed without touching the
  // fixture's own, which is keyed by the fixture.
  GameController::LetsGo.Add(&revives, [&revives] {
    revives.push_back({platform::Log::Count("vela-script: I got RewardedVideoAdRewardedEvent, amount = 1 name = Revive"),
                       platform::Log::Count("vela-script: I got RewardedVideoAdClosedEvent"), platform::Time::TimeScale()});
  });
  game().adsPanel->WatchVideoClick();
  videos().Finish();
  // Comes before the assertions, because a failed ASSERT returns at once and would leave a
  // listener holding a dead vector.
  GameController::LetsGo.Remove(&revives);
  ASSERT_EQ(revives.size(), 1u);
  EXPECT_EQ(revives[0].rewardLines, 1u);
  EXPECT_EQ(revives[0].closeLines, 0u);
  EXPECT_EQ(revives[0].timeScale, 0) << "the video is still up";
}

TEST_F(AdRewardTest, OnlyTheLiveMainSceneListensToTheAdService) {
  // This reference stays usable across the scene changes below, as the service keeps its first
  // copy while the main scene's objects come and go.
  GoogleMobileAdsDemoScript& ads = *GoogleMobileAdsDemoScript::Instance;
  EXPECT_EQ(ads.RewardArrived.Count(), 1u);
  EXPECT_EQ(ads.MarketingPictureReady.Count(), 1u);
  game().controller->NextClick();
  Frames(1);
  EXPECT_FALSE(ScriptManger::Find()) << "the main scene is gone";
  EXPECT_EQ(ads.RewardArrived.Count(), 0u);
  EXPECT_EQ(ads.MarketingPictureReady.Count(), 0u);
  platform::Ads::RewardedVideoAdRewarded.Raise({1, "Revive"});  // reaches no controller, and does not crash
  Frames(120);  // the boot scene's wait, then the main scene again
  ASSERT_TRUE(ScriptManger::Find());
  EXPECT_EQ(ads.RewardArrived.Count(), 1u);
  EXPECT_EQ(ads.MarketingPictureReady.Count(), 1u);
}

}  // namespace
