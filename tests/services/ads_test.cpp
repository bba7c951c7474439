/*
 * Checks the rewarded-video calls of Ads against a scripted provider: which keys start it, when a
 * video is shown, which rewards get through and what the log says. Ads and Log hold state shared
 * by the whole process, so the fixture clears the log and installs a new provider before each
 * test, then takes the provider out again. Tests that add event handlers remove them before they
 * end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/outside/ads.h"
#include "platform/objects/log.h"
#include "services/scripted/scripted_rewarded_video.h"

namespace {

using platform::Ads;

class AdsSdkTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::Log::Clear();
    auto installed = std::make_unique<ScriptedRewardedVideo>();
    // Taken before the move hands ownership to Ads. The pointer is good only until the next
    // Install, including the one in TearDown.
    provider = installed.get();
    Ads::Install(std::move(installed));
    Ads::SetClientSideCallbacks(true);
  }
  void TearDown() override {
    Ads::Install(nullptr);
    Ads::SetClientSideCallbacks(false);
  }
  ScriptedRewardedVideo* provider = nullptr;
};

TEST(AdsSdkNullTest, WithoutAProviderNothingIsEverAvailableOrShown) {
  Ads::Install(nullptr);
  EXPECT_FALSE(Ads::HasProvider());
  Ads::Init("1a2b3c4d");
  EXPECT_FALSE(Ads::IsRewardedVideoAvailable());
  int opened = 0;
  // The counter's address is the key, and the handler captures the counter by reference, so it
  // must be removed before the counter goes out of scope.
  Ads::RewardedVideoAdOpened.Add(&opened, [&] { ++opened; });
  Ads::ShowRewardedVideo();
  Ads::RewardedVideoAdOpened.Remove(&opened);
  EXPECT_EQ(opened, 0);
}

TEST_F(AdsSdkTest, OnlyAWellFormedKeyStartsTheProviderAndTheKeyNeverReachesTheLog) {
  struct Case {
    const char* key;
    bool valid;
  };
  const Case cases[] = {{"1a2b3c4d", true}, {"0123abcd", true}, {"", false},         {"1A2B3C4D", false},
                        {"1a2b3c4", false}, {"1a2b3c4d5", false}, {"1a2b3c4g", false}, {"1a2b 3c4", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Runs the fixture's setup again so that each key meets an Ads that is not yet initialised, an
    // empty log and a new `provider`. Without it, the first valid key would leave Ads initialised
    // for the rows that expect false.
    SetUp();
    Ads::Init(c.key);
    EXPECT_EQ(Ads::IsInitialized(), c.valid);
    EXPECT_EQ(provider->initializedWith, c.valid ? std::vector<std::string>{c.key} : std::vector<std::string>{});
    EXPECT_EQ(platform::Log::Contains("Ads: the app key is not 8 lowercase hexadecimal digits; rewarded videos stay off"),
              !c.valid);
    // An empty string is found at position 0 of any text, so the search below would fail on the
    // line this row logs.
    if (c.key[0] == '\0') continue;
    for (const std::string& line : platform::Log::Texts()) EXPECT_EQ(line.find(c.key), std::string::npos) << line;
  }
}

TEST_F(AdsSdkTest, AVideoIsShownOnlyOnceStartedAndWhileOneIsAvailable) {
  // Each attempt changes one condition: available but not initialised, initialised with nothing
  // available, then both met. Only the last may raise `shows`.
  provider->SetAvailable(true);
  Ads::ShowRewardedVideo();
  EXPECT_EQ(provider->shows, 0) << "not initialised yet";
  Ads::Init("1a2b3c4d");
  provider->SetAvailable(false);
  Ads::ShowRewardedVideo();
  EXPECT_EQ(provider->shows, 0) << "nothing available";
  provider->SetAvailable(true);
  Ads::ShowRewardedVideo();
  EXPECT_EQ(provider->shows, 1);
}

TEST_F(AdsSdkTest, ARewardReachesTheGameOnlyWithClientSideCallbacksOn) {
  std::vector<std::string> rewards;
  Ads::RewardedVideoAdRewarded.Add(&rewards, [&](platform::AdPlacement p) {
    rewards.push_back(std::to_string(p.rewardAmount) + " " + p.rewardName);
  });
  Ads::ReportReward({2, "Coins"});
  // Switching callbacks off between the two reports means only "2 Coins" arrives; the Gems leave a
  // log line instead.
  Ads::SetClientSideCallbacks(false);
  Ads::ReportReward({3, "Gems"});
  Ads::RewardedVideoAdRewarded.Remove(&rewards);
  EXPECT_EQ(rewards, std::vector<std::string>{"2 Coins"});
  EXPECT_TRUE(platform::Log::Contains("Ads: reward left to the mediation server (client-side callbacks are off)"));
}

TEST_F(AdsSdkTest, TheSelfTestNamesTheProviderTheCallbacksAndEveryUnhandledEvent) {
  Ads::RewardedVideoAdRewarded.Add(this, [](platform::AdPlacement) {});
  Ads::ValidateIntegration();
  auto lines = platform::Log::Texts();
  EXPECT_EQ(lines.front(), "Ads integration: provider scripted");
  EXPECT_TRUE(platform::Log::Contains("Ads integration: client-side reward callbacks on"));
  EXPECT_TRUE(platform::Log::Contains("Ads integration: nothing handles RewardedVideoAdClosed"));
  EXPECT_FALSE(platform::Log::Contains("Ads integration: nothing handles RewardedVideoAdRewarded"));
  EXPECT_FALSE(platform::Log::Contains("Ads integration: every rewarded-video event is handled"));
  // Two lines for the provider and the callbacks, then one for each of the seven events without a
  // handler: eight in all, less the one added above.
  EXPECT_EQ(lines.size(), 2u + 7u);
  Ads::RewardedVideoAdRewarded.Remove(this);
}

TEST_F(AdsSdkTest, PauseNoticesReachTheProvider) {
  Ads::OnApplicationPause(true);
  Ads::OnApplicationPause(false);
  EXPECT_EQ(provider->pauseNotices, (std::vector<bool>{true, false}));
}

}  // namespace
