/*
 * Drives FirebaseInit through simulated frames and reads its behaviour back from the log. Start
 * forces a network answer, loads a scene with the component, runs one frame and clears the log, so
 * a test sees only what follows the start of the first wait. RunSeconds then advances the engine,
 * and Settled waits for the dependency check's worker before reading, since its line may come from
 * another thread. Cloud, network answer and screen flag are process-wide, so the fixture resets
 * them around the tests.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/outside/cloud.h"
#include "platform/interface/device.h"
#include "platform/objects/log.h"
#include "platform/outside/network.h"
#include "services/firebase_init.h"

namespace {

using platform::DependencyStatus;
using platform::NetworkReachability;
using Lines = std::vector<std::string>;

const std::string kChecking = "Checking Internet Connection !";
const std::string kConnected = "Internet is Connected !";
const std::string kNotConnected = "Internet is not Connected";
// The two spaces after the arrow belong to the text; the lines are compared whole, so they must
// match the component's string exactly.
const std::string kIniting = "FIREBASE TEST -->  Initing Firebase";
const std::string kInited = "FIREBASE TEST --> Firebase was inited";

class FirebaseInitTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::Cloud::Shutdown();
  }
  void TearDown() override {
    platform::Cloud::Shutdown();
    platform::Network::ForceAnswer(std::nullopt);
    platform::Device::SetScreenNeverSleeps(false);
  }
  // Loads the start-up checks and runs their first frame, where the first wait begins.
  void Start(std::optional<NetworkReachability> network) {
    // The answer is forced before the scene loads, so that even the earliest check sees it.
    platform::Network::ForceAnswer(network);
    LoadScene([](platform::Scene& s) { s.CreateObject("Firebase Init").AddComponent<FirebaseInit>(); });
    Frames(1);
    platform::Log::Clear();
  }
  // Turns seconds into frames of 1/60 s; adding 0.5 rounds to the nearest whole, so 0.45 gives 27
  // frames and 0.55 gives 33.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // The log once every continuation has run.
  Lines Settled() {
    platform::Cloud::WaitForChecks();
    return platform::Log::Texts();
  }
};

TEST_F(FirebaseInitTest, OnlineTheCheckFollowsHalfASecondLaterAndInitsOnce) {
  Start(NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(platform::Device::ScreenNeverSleeps());
  // 27 frames stay short of the 30 that make half a second; the 5 below bring the total to 32,
  // just past it.
  RunSeconds(0.45);
  EXPECT_TRUE(Settled().empty());
  Frames(5);
  EXPECT_EQ(Settled(), (Lines{kChecking, kConnected, kIniting, kInited}));
  EXPECT_TRUE(platform::Cloud::HasDefaultApp());
  RunSeconds(5);
  EXPECT_EQ(Settled().size(), 4u) << "nothing more once inited";
}

TEST_F(FirebaseInitTest, CarrierDataCountsAsConnected) {
  Start(NetworkReachability::ReachableViaCarrierDataNetwork);
  RunSeconds(0.55);
  EXPECT_EQ(Settled(), (Lines{kChecking, kConnected, kIniting, kInited}));
}

TEST_F(FirebaseInitTest, OfflineTheCheckRepeatsEveryOneAndAHalfSecondsUntilTheDeviceConnects) {
  Start(NetworkReachability::NotReachable);
  RunSeconds(0.55);
  EXPECT_EQ(Settled(), (Lines{kChecking, kNotConnected}));
  // The first check falls near frame 30 and the next ones 90 frames apart. The test looks at
  // frames 33, 123 and 213, a few frames after each, and finds 2, 4 and 6 lines.
  RunSeconds(1.5);
  EXPECT_EQ(Settled(), (Lines{kChecking, kNotConnected, kChecking, kNotConnected}));
  RunSeconds(1.5);
  EXPECT_EQ(Settled().size(), 6u);

  platform::Network::ForceAnswer(NetworkReachability::ReachableViaLocalAreaNetwork);
  platform::Log::Clear();
  RunSeconds(1.5);
  EXPECT_EQ(Settled(), (Lines{kChecking, kConnected, kIniting, kInited}));
  RunSeconds(3);
  EXPECT_EQ(platform::Log::Count(kIniting), 1u) << "the dependency check runs once";
  EXPECT_EQ(platform::Log::Count(kChecking), 1u);
}

TEST_F(FirebaseInitTest, WithGameTimeStoppedNothingAdvances) {
  Start(NetworkReachability::ReachableViaLocalAreaNetwork);
  // With a time scale of 0 frames still run but game time stands still, which shows that the wait
  // counts game time and not frames.
  engine.clock().SetTimeScale(0);
  RunSeconds(3);
  EXPECT_TRUE(Settled().empty());
  engine.clock().SetTimeScale(1);
  RunSeconds(0.55);
  EXPECT_EQ(Settled().front(), kChecking);
}

TEST_F(FirebaseInitTest, TheOutcomeOfTheDependencyCheckIsLoggedFromItsWorker) {
  struct Case {
    std::optional<DependencyStatus> answer;
    std::vector<platform::LogLine> after;  // what follows "Initing"
  };
  const std::vector<Case> cases = {
      {DependencyStatus::Available, {{platform::LogLevel::Info, kInited}}},
      {DependencyStatus::UnavailableMissing,
       {{platform::LogLevel::Error, "FIREBASE TEST --> Could not resolve all Firebase dependencies: UnavailableMissing"}}},
      {DependencyStatus::UnavailableUpdateRequired,
       {{platform::LogLevel::Error,
         "FIREBASE TEST --> Could not resolve all Firebase dependencies: UnavailableUpdateRequired"}}},
      {std::nullopt, {}},  // the task failed without a status: no line
  };
  for (const Case& c : cases) {
    // The first case leaves a default app behind and the next expects none, so the cloud state is
    // shut down before each case, and before the new answer is set.
    platform::Cloud::Shutdown();
    platform::Cloud::SetLocalCheckAnswer(c.answer);
    Start(NetworkReachability::ReachableViaLocalAreaNetwork);
    RunSeconds(0.55);
    platform::Cloud::WaitForChecks();
    std::vector<platform::LogLine> lines = platform::Log::Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[2].text, kIniting);
    // Checking, connected and initing take places 0 to 2, so the outcome starts at 3. A check that
    // failed without a status adds nothing and leaves exactly 3 lines.
    ASSERT_EQ(lines.size(), 3 + c.after.size());
    for (std::size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(lines[3 + i].text, c.after[i].text);
      EXPECT_EQ(lines[3 + i].level, c.after[i].level);
    }
    EXPECT_EQ(platform::Cloud::HasDefaultApp(), c.answer == DependencyStatus::Available);
  }
}

TEST_F(FirebaseInitTest, APendingCheckEndsWithItsScene) {
  Start(NetworkReachability::NotReachable);
  RunSeconds(0.55);
  LoadScene([](platform::Scene&) {});
  // The network comes back only after the scene is gone. A check that had outlived it would log
  // within these 3 seconds, which is twice the repeat interval.
  platform::Network::ForceAnswer(NetworkReachability::ReachableViaLocalAreaNetwork);
  platform::Log::Clear();
  RunSeconds(3);
  EXPECT_TRUE(Settled().empty());
}

}  // namespace
