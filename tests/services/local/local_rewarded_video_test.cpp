/*
 * Shows videos through the static Ads interface on a LocalRewardedVideo and checks the events it
 * reports, in order. The fixture installs the provider, loads an empty scene and only then calls
 * Ads::Init; it keeps a raw pointer to read the provider's screen, while recorder collects the
 * events as strings. Tests move time on by running frames, 60 to the second, so a show passes from
 * opened to rewarded, closed and available as RunSeconds steps the engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/outside/ads.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "services/ad_event_recorder.h"
#include "services/local/local_rewarded_video.h"

namespace {

using platform::Ads;
using Events = std::vector<std::string>;

class LocalRewardedVideoTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto installed = std::make_unique<LocalRewardedVideo>();
    // Taken before the move, because the unique_ptr gives the object up on the next line.
    provider = installed.get();
    Ads::Install(std::move(installed));
    Ads::SetClientSideCallbacks(true);
    LoadScene([](platform::Scene&) {});
    Ads::Init("1a2b3c4d");
    // Drops what start-up reported, so that each test's list begins with its own first show.
    recorder.events.clear();
  }
  void TearDown() override {
    // Ads is static, so the provider would otherwise stay installed for the next test.
    Ads::Install(nullptr);
    Ads::SetClientSideCallbacks(false);
  }
  // Real seconds of frames, the way the video counts them.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Really presses the button and tells whether that worked; a true result for the cross therefore
  // also closes the video.
  bool Pressable(const std::string& button) { return platform::UiSystem::PressButtonNamed(engine, button); }
  // The press is only queued, so one frame has to run before the screen can react.
  void PressBack() {
    engine.QueueInput([](platform::InputState& input) { input.backPressed = true; });
    engine.RunFrame(kFrame);
  }
  // Needs a screen to exist, so call it only after a show.
  std::string Countdown() { return provider->Screen()->gameObject().GetComponentInChildren<platform::TextLabel>()->text; }
  bool OnScreen() { return platform::UiSystem::IsVisible(provider->Screen()->gameObject()); }

  // Not owned; usable until TearDown uninstalls the provider.
  LocalRewardedVideo* provider = nullptr;
  fixtures::AdEventRecorder recorder;
};

TEST_F(LocalRewardedVideoTest, WatchedToTheEndItRewardsOnceThenClosesOnTheCross) {
  EXPECT_TRUE(Ads::IsRewardedVideoAvailable()) << "ready once started";
  Ads::ShowRewardedVideo();
  engine.clock().SetTimeScale(0);  // as the ad service does: the video must count real time
  ASSERT_NE(provider->Screen(), nullptr);
  EXPECT_TRUE(OnScreen());
  EXPECT_EQ(Countdown(), "Reward in 5");
  EXPECT_GT(platform::UiSystem::CanvasOf(provider->Screen()->gameObject())->sortingOrder, 100);
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started"}));

  RunSeconds(2.5);
  // About 2.5 of the 5 seconds are left, which the label shows as 3.
  EXPECT_EQ(Countdown(), "Reward in 3");
  EXPECT_FALSE(Pressable("Video Close")) << "the cross only comes with the reward";
  // 2.5 + 2.6 = 5.1 seconds, just past the end of the video.
  RunSeconds(2.6);
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started", "ended", "rewarded 1 Revive"}));
  EXPECT_EQ(Countdown(), "Reward earned");
  ASSERT_TRUE(Pressable("Video Close"));
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started", "ended", "rewarded 1 Revive", "closed"}));
  EXPECT_FALSE(OnScreen());
  RunSeconds(10);
  EXPECT_EQ(recorder.events.size(), 7u) << "only the next video's availability follows";
}

TEST_F(LocalRewardedVideoTest, BackDuringTheVideoClosesItWithoutTheReward) {
  Ads::ShowRewardedVideo();
  RunSeconds(2);
  PressBack();
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started", "closed"}));
  EXPECT_FALSE(OnScreen());
  // Eight seconds in all, well past the fifth, where the reward would have come.
  RunSeconds(6);
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started", "closed", "available"}))
      << "no late reward once closed";
}

TEST_F(LocalRewardedVideoTest, LeftAloneAfterTheRewardItClosesByItself) {
  Ads::ShowRewardedVideo();
  RunSeconds(RewardedVideoScreen::kVideoSeconds + 0.1);
  ASSERT_EQ(recorder.events.back(), "rewarded 1 Revive");
  // Stops 0.1 s short of the automatic close; the next 0.3 s runs 0.2 s beyond it.
  RunSeconds(RewardedVideoScreen::kLingerSeconds - 0.2);
  EXPECT_EQ(recorder.events.back(), "rewarded 1 Revive");
  RunSeconds(0.3);
  EXPECT_EQ(recorder.events.back(), "closed");
  EXPECT_FALSE(OnScreen());
}

TEST_F(LocalRewardedVideoTest, TheNextVideoIsReadyAFewRealSecondsAfterTheLastClosed) {
  Ads::ShowRewardedVideo();
  EXPECT_FALSE(Ads::IsRewardedVideoAvailable()) << "used up by the show";
  RunSeconds(1);
  PressBack();
  // With game time stopped, the reload can only finish by counting real time.
  engine.clock().SetTimeScale(0);
  RunSeconds(RewardedVideoScreen::kReloadSeconds - 0.2);
  EXPECT_FALSE(Ads::IsRewardedVideoAvailable());
  Ads::ShowRewardedVideo();
  EXPECT_EQ(recorder.events, (Events{"unavailable", "opened", "started", "closed"})) << "no show while loading";
  RunSeconds(0.3);
  EXPECT_TRUE(Ads::IsRewardedVideoAvailable());
  EXPECT_EQ(recorder.events.back(), "available");
  Ads::ShowRewardedVideo();
  EXPECT_EQ(recorder.events.back(), "started");
  EXPECT_TRUE(OnScreen());
}

TEST_F(LocalRewardedVideoTest, APausedApplicationHoldsTheCountdown) {
  Ads::ShowRewardedVideo();
  RunSeconds(1);
  Ads::OnApplicationPause(true);
  // Twice the length of the video, so a countdown that ignored the pause would have ended.
  RunSeconds(10);
  EXPECT_EQ(recorder.events.back(), "started");
  EXPECT_EQ(Countdown(), "Reward in 4");
  Ads::OnApplicationPause(false);
  RunSeconds(4.1);
  EXPECT_EQ(recorder.events.back(), "rewarded 1 Revive");
}

TEST_F(LocalRewardedVideoTest, TappingThePictureCountsAsAClick) {
  Ads::ShowRewardedVideo();
  ASSERT_TRUE(Pressable("Video Backdrop"));
  EXPECT_EQ(recorder.events.back(), "clicked Revive");
}

TEST_F(LocalRewardedVideoTest, TheScreenOutlivesSceneLoadsAndServesEveryShow) {
  Ads::ShowRewardedVideo();
  RewardedVideoScreen* first = provider->Screen();
  PressBack();
  LoadScene([](platform::Scene&) {});
  RunSeconds(RewardedVideoScreen::kReloadSeconds + 0.1);
  // Counted after the first show built its objects, so an equal count later means that the second
  // show reused them.
  std::size_t objects = engine.world().ObjectCount();
  Ads::ShowRewardedVideo();
  EXPECT_EQ(provider->Screen(), first);
  EXPECT_EQ(engine.world().ObjectCount(), objects);
  EXPECT_TRUE(OnScreen());
}

}  // namespace
