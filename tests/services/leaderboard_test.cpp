/*
 * Checks when and in what order the Leaderboard component calls the game services. A scripted
 * provider records each call as a line of text and leaves a sign-in open until the test ends it
 * with FinishSignIn, so the tests control both the half-second wait and the outcome. Scores and
 * kill counters come from scratch preferences that the tests set beforehand. Tests clear the
 * recorded calls after a sign-in, because a successful one reports both scores by itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/scratch_prefs.h"
#include "fixtures/scripted_services.h"
#include "platform/outside/game_services.h"
#include "platform/outside/network.h"
#include "platform/storage/prefs.h"
#include "services/leaderboard.h"
#include "services/local/local_game_services.h"

namespace {

using Calls = std::vector<std::string>;

// Kept as a function so that a test can load the same scene again and bring in a second copy.
void GameServices(platform::Scene& s) { s.CreateObject("Game Services").AddComponent<Leaderboard>(); }

class LeaderboardTest : public fixtures::EngineTest {
 protected:
  // Loads the service's scene and runs its first frame; the sign-in waits 0.5 s from there.
  void StartService() {
    LoadScene(GameServices);
    Frames(1);
  }
  // Needs StartService first. The half second lets the component ask for the sign-in, which
  // FinishSignIn then answers; clearing the calls drops the sign-in and the scores it submitted.
  void SignIn() {
    RunSeconds(0.5);
    services.provider->FinishSignIn(true);
    services.provider->calls.clear();
  }
  // Rounds to whole frames at 60 a second, so 0.5 gives 30 and 0.1 gives 6.
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  std::string Score(const GPGSIds::Id& id, int value) { return "ReportScore " + id.Value() + " " + std::to_string(value); }
  // An achievement is reported at full progress straight away, hence the fixed 100.
  std::string Unlock(const GPGSIds::Id& id) { return "ReportProgress " + id.Value() + " 100"; }

  fixtures::ScratchPrefs prefs;
  fixtures::ScriptedServices services;
};

TEST_F(LeaderboardTest, SignInWaitsHalfASecondActivatesFirstAndASuccessSubmitsBothScoresEvenAtZero) {
  StartService();
  RunSeconds(0.45);
  EXPECT_TRUE(services.provider->calls.empty());
  // 27 frames have passed without a call; these 6 make 33, beyond the 30 of the half second.
  RunSeconds(0.1);
  EXPECT_EQ(services.provider->calls, (Calls{"Activate", "Authenticate"}));
  // HighKill is stored as 0 while HighScore is not set at all; both are expected to be submitted
  // as 0.
  platform::Prefs::SetInt("HighKill", 0);
  services.provider->FinishSignIn(true);
  EXPECT_EQ(services.provider->CallsStartingWith("ReportScore"),
            (Calls{Score(Leaderboard::LeaderboardScore, 0), Score(Leaderboard::LeaderboardKill, 0)}));
  EXPECT_EQ(Leaderboard::LeaderboardScore.Value(), ConfigValues::Get("leaderboard_high_score"));
  // Two missing values would also be equal, so the identifier is checked for content as well.
  EXPECT_FALSE(Leaderboard::LeaderboardScore.Value().empty());
}

TEST_F(LeaderboardTest, AFailedSignInStaysQuietAndTheNextPressTriesAgain) {
  StartService();
  RunSeconds(0.5);
  platform::Log::Clear();
  services.provider->FinishSignIn(false);
  // Four times the sign-in wait, long enough for an automatic retry to show.
  RunSeconds(2);
  EXPECT_EQ(services.provider->calls, (Calls{"Activate", "Authenticate"})) << "no report, no retry by itself";
  EXPECT_TRUE(platform::Log::Lines().empty());

  Leaderboard::Instance->ShowAchievements();
  RunSeconds(0.5);
  EXPECT_EQ(services.provider->CallsStartingWith("Authenticate").size(), 2u);
  // The press that starts a sign-in does not open the page.
  EXPECT_TRUE(services.provider->CallsStartingWith("Show").empty());
}

TEST_F(LeaderboardTest, TheLeaderboardButtonSignsInFirstAndShowsOnlyOnceSignedIn) {
  StartService();
  RunSeconds(0.5);
  services.provider->FinishSignIn(false);
  services.provider->calls.clear();

  Leaderboard::Instance->ShowLeaderBoardsUI();
  EXPECT_TRUE(services.provider->calls.empty()) << "the sign-in waits its half second";
  RunSeconds(0.5);
  // Activation is repeated with each new attempt, not just with the first.
  EXPECT_EQ(services.provider->calls, (Calls{"Activate", "Authenticate"}));
  platform::Prefs::SetInt("HighScore", 1250);
  platform::Prefs::SetInt("HighKill", 77);
  services.provider->FinishSignIn(true);
  // The success has already submitted 1250 and 77 once; clearing shows that the button submits
  // them again, and before it opens the page.
  services.provider->calls.clear();

  Leaderboard::Instance->ShowLeaderBoardsUI();
  EXPECT_EQ(services.provider->calls, (Calls{Score(Leaderboard::LeaderboardScore, 1250),
                                             Score(Leaderboard::LeaderboardKill, 77), "ShowLeaderboardUI"}));
}

TEST_F(LeaderboardTest, TheAchievementsButtonShowsThePageWhenSignedInWithoutReporting) {
  StartService();
  SignIn();
  // 500 is past the first threshold of 100, so a button that also reported achievements would
  // leave a ReportProgress call here.
  platform::Prefs::SetInt("SmallKill", 500);
  Leaderboard::Instance->ShowAchievements();
  RunSeconds(1);
  EXPECT_EQ(services.provider->calls, (Calls{"ShowAchievementsUI"}));
}

TEST_F(LeaderboardTest, EveryAchievementAtItsThresholdIsReportedAgainOnEveryCall) {
  StartService();
  SignIn();
  struct Case {
    const char* counter;
    int32_t value;
    std::vector<GPGSIds::Id> unlocked;
  };
  // Thresholds are inclusive: 99 small kills unlock nothing and 100 unlock the first. A high
  // counter brings every lower step with it, in rising order, so 12000 gives the steps at 100,
  // 1000, 5000 and 10000.
  const std::vector<Case> cases = {
      {"SmallKill", 99, {}},
      {"SmallKill", 100, {Leaderboard::KillSmall100Virus}},
      {"SmallKill", 12000,
       {Leaderboard::KillSmall100Virus, Leaderboard::KillSmall1000Virus, Leaderboard::KillSmall5000Virus,
        Leaderboard::KillSmall10000Virus}},
      {"BigKill", 2000, {Leaderboard::KillBig100Virus, Leaderboard::KillBig500Virus, Leaderboard::KillBig2000Virus}},
      {"ConsequentlyKill", 499,
       {Leaderboard::KillConsequently50Virus, Leaderboard::KillConsequently100Virus,
        Leaderboard::KillConsequently200Virus}},
      {"HighKill", 49999, {}},
      {"HighKill", 50000, {Leaderboard::VirusDictator50000Virus}},
  };
  for (const Case& c : cases) {
    // All four counters go back to 0 first, otherwise the 12000 small kills of one case would add
    // their four unlocks to the next.
    for (const char* counter : {"SmallKill", "BigKill", "ConsequentlyKill", "HighKill"}) platform::Prefs::SetInt(counter, 0);
    platform::Prefs::SetInt(c.counter, c.value);
    Calls expected;
    for (const GPGSIds::Id& id : c.unlocked) expected.push_back(Unlock(id));
    // The second call must give the same list, as the component keeps no note of what it has
    // already reported.
    for (int call = 0; call < 2; ++call) {
      services.provider->calls.clear();
      Leaderboard::Instance->UnlockAchievements();
      EXPECT_EQ(services.provider->calls, expected) << c.counter << " " << c.value << ", call " << call + 1;
    }
  }
}

TEST_F(LeaderboardTest, ASecondCopyRemovesItselfAndSignsInNobody) {
  StartService();
  auto first = Leaderboard::Instance;
  LoadScene(GameServices);  // its scene loaded again
  // The first copy was still waiting when the scene was loaded again. One second covers its wait
  // and also the one the second copy would have had, so a single Authenticate means that only one
  // of them signed in.
  RunSeconds(1);
  EXPECT_EQ(Leaderboard::Instance, first);
  std::size_t copies = 0;
  for (const auto& object : engine.world().objects())
    if (object->GetComponent<Leaderboard>() != nullptr) ++copies;
  EXPECT_EQ(copies, 1u);
  EXPECT_EQ(services.provider->CallsStartingWith("Authenticate").size(), 1u);
}

TEST_F(LeaderboardTest, APeerThatConnectsGetsTheScoresAgain) {
  StartService();
  SignIn();
  platform::Prefs::SetInt("HighScore", 300);
  platform::Network::PeerConnected.Raise();
  // One report for the score and one for the kills; a peer that leaves causes no call.
  EXPECT_EQ(services.provider->CallsStartingWith("ReportScore").size(), 2u);
  services.provider->calls.clear();
  platform::Network::PeerDisconnected.Raise();
  EXPECT_TRUE(services.provider->calls.empty());
}

TEST_F(LeaderboardTest, WithoutAProviderTheGamesOwnIsInstalled) {
  // The provider has to be gone before the start, because the component installs the game's own
  // when it finds none.
  platform::GameServices::Install(nullptr);
  StartService();
  EXPECT_TRUE(platform::GameServices::HasProvider());
  EXPECT_NE(dynamic_cast<LocalGameServices*>(&platform::GameServices::Current()), nullptr);
}

}  // namespace
