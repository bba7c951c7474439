/*
 * Tests the rewarded-video service against a scripted ad provider: what it does at start-up, how
 * it reacts to SDK events, and how a video affects game time and audio. The fixture holds the
 * provider, StartService loads a scene with the service and runs one frame, and tests then raise
 * events or steer the provider and read the log, the clock and the provider's records. The ad
 * events and the service's Instance are static, so several tests check that one service alone
 * stays subscribed and that nothing stays behind when its engine ends.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/scripted_videos.h"
#include "platform/outside/ads.h"
#include "platform/objects/application.h"
#include "platform/interface/audio.h"
#include "platform/interface/device.h"
#include "platform/objects/time.h"
#include "services/config_values.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace {

using platform::Ads;

// Builds the scene as a plain function, so that the same scene can be loaded twice and also
// registered by name with a separate engine.
void AdService(platform::Scene& s) { s.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>(); }

class AdServiceTest : public fixtures::EngineTest {
 protected:
  void StartService() {
    LoadScene(AdService);
    Frames(1);  // before-first-frame steps
  }
  // Adds the prefix that the service's own lines carry, which keeps them apart from the lines of
  // the ads integration.
  std::size_t Said(const std::string& text) { return platform::Log::Count("vela-script: " + text); }

  // Being a member, it is constructed before the test body runs, so the scripted provider is in
  // place when StartService loads the service.
  fixtures::ScriptedVideos ads;
};

TEST_F(AdServiceTest, StartUpSubscribesThenSwitchesOnCallbacksTestsAndInitialisesWithTheConfiguredKey) {
  const auto file = std::filesystem::temp_directory_path() / ("pillstorm_ads_config_" + std::to_string(::getpid()) + ".json");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // UseFile gets its path. The process id in the name keeps parallel runs apart.
  std::ofstream(file) << R"({"adAppKey": "5e6f7a8b", "storePage": "https://example.org/pillstorm"})";
  ConfigValues::UseFile(file);
  StartService();
  // The file goes only after the start-up, by which time the key and the store page must have been
  // taken from it.
  std::filesystem::remove(file);
  EXPECT_TRUE(Ads::ClientSideCallbacks());
  EXPECT_TRUE(platform::Log::Contains("Ads integration: client-side reward callbacks on"))
      << "callbacks were on before the self-test";
  EXPECT_TRUE(platform::Log::Contains("Ads integration: every rewarded-video event is handled"));
  EXPECT_EQ(GoogleMobileAdsDemoScript::appKey, "5e6f7a8b");
  EXPECT_EQ(GoogleMobileAdsDemoScript::applink, "https://example.org/pillstorm");
  EXPECT_EQ(ads.provider->initializedWith, std::vector<std::string>{"5e6f7a8b"});
  EXPECT_TRUE(platform::Device::ScreenNeverSleeps());
}

TEST_F(AdServiceTest, ASecondCopyRemovesItselfAndEveryEventIsHandledOnce) {
  StartService();
  auto first = GoogleMobileAdsDemoScript::Instance;
  // The first service outlives this load, so for a moment there are two; the extra frames give the
  // copy time to remove itself.
  LoadScene(AdService);  // the service's scene loaded again
  Frames(2);
  EXPECT_EQ(GoogleMobileAdsDemoScript::Instance, first);
  EXPECT_TRUE(first);
  std::size_t services = 0;
  for (const auto& object : engine.world().objects())
    if (object->GetComponent<GoogleMobileAdsDemoScript>() != nullptr) ++services;
  EXPECT_EQ(services, 1u);
  EXPECT_EQ(ads.provider->initializedWith.size(), 1u) << "the copy made no SDK call";

  struct Case {
    std::function<void()> raise;
    std::string line;
  };
  // The cases run after the second copy has come and gone. Had it stayed subscribed, an event
  // would log two lines and the comparison with a one-line vector would fail. Flags are expected
  // as True and False, capitalised.
  const std::vector<Case> cases = {
      {[] { Ads::RewardedVideoAdOpened.Raise(); }, "I got RewardedVideoAdOpenedEvent"},
      {[] { Ads::RewardedVideoAdClosed.Raise(); }, "I got RewardedVideoAdClosedEvent"},
      {[] { Ads::RewardedVideoAvailabilityChanged.Raise(true); }, "I got RewardedVideoAvailabilityChangedEvent, value = True"},
      {[] { Ads::RewardedVideoAvailabilityChanged.Raise(false); }, "I got RewardedVideoAvailabilityChangedEvent, value = False"},
      {[] { Ads::RewardedVideoAdStarted.Raise(); }, "I got RewardedVideoAdStartedEvent"},
      {[] { Ads::RewardedVideoAdEnded.Raise(); }, "I got RewardedVideoAdEndedEvent"},
      {[] { Ads::RewardedVideoAdRewarded.Raise({3, "Coins"}); }, "I got RewardedVideoAdRewardedEvent, amount = 3 name = Coins"},
      {[] { Ads::RewardedVideoAdShowFailed.Raise({520, "Timed out"}); },
       "I got RewardedVideoAdShowFailedEvent, code :  520, description : Timed out"},
      {[] { Ads::RewardedVideoAdClicked.Raise({1, "Revive"}); }, "I got RewardedVideoAdClickedEvent, name = Revive"},
      {[] { platform::Application::PauseChanged.Raise(true); }, "PauseNotice = True"},
      {[] { platform::Application::PauseChanged.Raise(false); }, "PauseNotice = False"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    platform::Log::Clear();
    c.raise();
    EXPECT_EQ(platform::Log::Texts(), std::vector<std::string>{"vela-script: " + c.line});
  }
}

TEST_F(AdServiceTest, AVideoStopsGameTimeAndAudioUntilItCloses) {
  StartService();
  ads.provider->SetAvailable(true);
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(platform::Time::TimeScale(), 0);
  EXPECT_TRUE(platform::Audio::IsPaused());
  double before = platform::Time::SinceStart();
  // The frames run while the time scale is 0, so nothing is added to game time and the two doubles
  // can be compared exactly.
  Frames(30);
  EXPECT_EQ(platform::Time::SinceStart(), before) << "game time stands still";
  // Finishing the video is what sets the time scale back to 1 and lets the audio play again.
  ads.provider->Finish();
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  EXPECT_FALSE(platform::Audio::IsPaused());
}

TEST_F(AdServiceTest, AFailedShowIsLoggedAndLeavesTimeAndAudioAlone) {
  StartService();
  ads.provider->SetAvailable(true);
  ads.provider->SetNextOutcome(ScriptedRewardedVideo::Outcome::Fail);
  ads.provider->SetFailure({509, "No ads to show"});
  // A scale other than 1 tells "left alone" from "reset to 1": a failure handler that restored
  // normal speed would show up here. 0.5 is exact in binary, so equality holds.
  engine.clock().SetTimeScale(0.5f);
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(Said("I got RewardedVideoAdShowFailedEvent, code :  509, description : No ads to show"), 1u);
  EXPECT_EQ(platform::Time::TimeScale(), 0.5f);
  EXPECT_FALSE(platform::Audio::IsPaused());
}

TEST_F(AdServiceTest, WhileNoVideoIsAvailableShowDoesNothingUntilOneLoads) {
  StartService();
  ads.provider->SetAvailable(true);
  // Going available first makes this a real change, so the event with False is raised and can be
  // counted.
  ads.provider->SetAvailable(false);
  EXPECT_EQ(Said("I got RewardedVideoAvailabilityChangedEvent, value = False"), 1u);
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(ads.provider->shows, 0);
  // A refused show must not stop the clock, because no closing event would come to start it again.
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  ads.provider->SetAvailable(true);
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(ads.provider->shows, 1);
}

TEST_F(AdServiceTest, PauseAndResumeAreLoggedEachTimeAndReachTheSdk) {
  StartService();
  for (bool paused : {true, false, true, false}) platform::Application::PauseChanged.Raise(paused);
  EXPECT_EQ(Said("PauseNotice = True"), 2u);
  EXPECT_EQ(Said("PauseNotice = False"), 2u);
  // The log counts show two notices of each kind; the provider's list also proves that they
  // arrived in order.
  EXPECT_EQ(ads.provider->pauseNotices, (std::vector<bool>{true, false, true, false}));
}

TEST_F(AdServiceTest, WithoutAnAdNetworkTheServiceBringsTheLocalVideos) {
  // The scripted provider is taken away before the service starts, since it is at start-up that
  // the service looks for one and brings its own.
  Ads::Install(nullptr);
  StartService();
  EXPECT_TRUE(platform::Log::Contains("Ads integration: provider local"));
  EXPECT_TRUE(Ads::IsRewardedVideoAvailable());
  // The local videos' first availability notice is logged, so the service must have subscribed
  // before they became available.
  EXPECT_EQ(Said("I got RewardedVideoAvailabilityChangedEvent, value = True"), 1u);
}

// Uses a plain TEST with its own engine, because the engine has to be destroyed halfway through
// the test. The scripted videos are declared outside the inner block and so outlive it.
TEST(AdServiceLifetimeTest, AServiceThatIsGoneIsNeverCalledAgain) {
  fixtures::ScriptedVideos ads;
  {
    platform::Engine engine;
    engine.scenes().Register("scene", AdService);
    engine.scenes().LoadScene("scene");
    engine.RunFrame(1.0 / 60);
    // Without this check the zero counts below would also pass for a service that had never
    // subscribed.
    ASSERT_EQ(Ads::RewardedVideoAdRewarded.Count(), 1u);
  }
  EXPECT_EQ(Ads::RewardedVideoAdRewarded.Count(), 0u);
  EXPECT_EQ(platform::Application::PauseChanged.Count(), 0u);
  platform::Log::Clear();
  Ads::RewardedVideoAdClosed.Raise();
  EXPECT_TRUE(platform::Log::Texts().empty());
}

}  // namespace
