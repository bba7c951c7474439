// The runner on the game as it ships: what its dump shows and what its commands from the outside
// do, checked against what the player would see and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "fixtures/main_scene_fixture.h"
#include "fixtures/script_run.h"
#include "platform/objects/application.h"
#include "platform/interface/audio.h"
#include "platform/outside/game_services.h"
#include "platform/objects/log.h"
#include "platform/outside/network.h"
#include "platform/storage/prefs.h"
#include "platform/outside/url_opener.h"
#include "powers/power_manager.h"
#include "services/config_values.h"

namespace {

using nlohmann::json;

// "k / n" with whole numbers k and n.
bool IsHitsLabel(const std::string& text) {
  // For "12 / 30" the separator is found at 2, and the parts are "12" and, from 2 + 3, "30". In "1
  // / 2 / 3" the second part is "2 / 3", which is refused for its non-digits.
  const std::size_t slash = text.find(" / ");
  auto digits = [](const std::string& part) {
    // all_of is true for an empty range, so without the emptiness check "1 / " would pass.
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return slash != std::string::npos && digits(text.substr(0, slash)) && digits(text.substr(slash + 3));
}

class ScriptRunnerShippedGameTest : public fixtures::MainSceneTest {
 protected:
  // The opened link, the audio starts and the score reports are held behind static calls, so they
  // are forgotten before each test; otherwise the counts of scores would include earlier ones.
  // Boot is left to the tests because some must write prefs before the game starts.
  void SetUp() override {
    MainSceneTest::SetUp();
    platform::UrlOpener::ForgetLastOpened();
    platform::Audio::ForgetStarts();
    platform::GameServices::ForgetReports();
    runner.UseAds(videos.provider);
  }
  void TearDown() override {
    platform::Network::ForceAnswer(std::nullopt);
    platform::UrlOpener::ForgetLastOpened();
  }

  std::optional<script::Failure> Run(const std::string& text) { return fixtures::RunScript(runner, text); }
  std::string RunFails(const std::string& text) { return fixtures::RunScriptFails(runner, text); }
  // The last dump printed.
  json LastDump() {
    // Lines that do not open with a brace are skipped, so other printed output may be mixed in.
    // Without any dump the result is a null value. Earlier dumps stay in the stream, so a script
    // has to dump again to show newer state.
    std::istringstream lines(printed.str());
    json last;
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line.front() == '{') last = json::parse(line);
    return last;
  }
  // Where in the log each text first appears; -1 when it does not.
  static long LogIndex(const std::string& text) {
    // The whole text must match, prefix included. The -1 for a missing text sorts before every
    // real index.
    const auto& texts = platform::Log::Texts();
    for (std::size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == text) return static_cast<long>(i);
    return -1;
  }
  // The pointer is followed without a check, so call this only after Boot.
  PowerManager& powers() { return *registry().powerManager; }

  std::ostringstream printed;
  script::ScriptRunner runner{engine, kFrame, printed};
};

TEST_F(ScriptRunnerShippedGameTest, OnTheMenuTheDumpShowsItsTextsButtonsSwitchesSkinAndOpenedLinks) {
  // Written before Boot so that the menu has the score to show when it comes up.
  platform::Prefs::SetInt("HighScore", 120);
  Boot();
  ASSERT_FALSE(Run("press SkinNextButton\npress SoundButton\npress MoreGamesButton\ndump"));
  const json state = LastDump();
  EXPECT_EQ(state["texts"]["HighScoreText"], "120");
  EXPECT_EQ(state["buttons"]["PlayButton"], true);
  // contains is used because looking up a missing key on a const JSON object is not allowed.
  EXPECT_FALSE(state["buttons"].contains("PauseButton")) << "the heads-up display is not shown on the menu";
  EXPECT_EQ(state["skin"], json::parse(R"({"index":1,"name":"Skin Ocean"})"));
  EXPECT_EQ(state["switches"], json::parse(R"({"Sound":"Sound Off","Vibrate":"Vibrate On"})"));
  // The single press of SoundButton shows in three places: the switch text, the music and the
  // muted effects.
  EXPECT_EQ(state["audio"]["music"], false);
  EXPECT_EQ(state["audio"]["effectsMuted"], true);
  EXPECT_EQ(state["opened"], json::array({ConfigValues::DeveloperPage()}));
  EXPECT_EQ(state["sceneIndex"]["Main Shooter"], 1);
  EXPECT_EQ(state["sceneIndex"].size(), 2u) << "the main scene and one arena";
  EXPECT_EQ(state["character"]["doubleShot"], false);
}

TEST_F(ScriptRunnerShippedGameTest, InPlayTheDumpShowsTheHudTheVirusesTheTabletsAndTheAim) {
  Boot();
  // Three seconds of play give viruses and tablets time to appear; the 0.3 seconds after the tap
  // give the character time to turn.
  ASSERT_FALSE(Run("press PlayButton\nwait 3 seconds\ntap floor 3 0\nwait 0.3 seconds\ndump"));
  const json state = LastDump();
  EXPECT_EQ(state["texts"]["LevelText"], "Level 1");
  EXPECT_EQ(state["texts"]["PlayerHealthText"], "100%");
  EXPECT_EQ(state["buttons"], json::parse(R"({"PauseButton":true})"));
  EXPECT_GE(state["tablets"].get<int>(), 1);
  // The character turns towards the tapped floor point at (3, 0): along +x.
  EXPECT_NEAR(state["character"]["aim"].get<double>(), 90, 1);
  EXPECT_EQ(state["character"]["life"], 100);
  const json& viruses = state["viruses"];
  // Without this the loop below would pass on an empty list.
  ASSERT_FALSE(viruses.empty());
  for (const json& virus : viruses) {
    EXPECT_GT(virus["speed"].get<double>(), 0);
    EXPECT_GT(std::hypot(virus["x"].get<double>(), virus["z"].get<double>()), 0.5) << virus;
    EXPECT_EQ(virus["thunder"], false);
  }
  // Each virus wears its hits label "k / n".
  json hits = state["texts"]["Hits"];
  // A text name that occurs once is dumped as a plain string and one that occurs several times as
  // an array. Wrapping the single string lets one virus and many be checked the same way.
  if (!hits.is_array()) hits = json::array({hits});
  ASSERT_EQ(hits.size(), viruses.size());
  for (const json& label : hits) EXPECT_TRUE(IsHitsLabel(label.get<std::string>())) << label;
}

TEST_F(ScriptRunnerShippedGameTest, BadgesPickupsAndTheDoubleShotShowAsTheyRun) {
  Boot();
  ASSERT_FALSE(Run("press PlayButton\nwait 1 seconds"));
  powers().Shoot();
  // Placed directly on the floor at x 1, z 2, so the dumped position is known in advance.
  platform::Instantiate(*powers().thundPowerPrefab).transform().SetPosition({1, 0, 2});
  ASSERT_FALSE(Run("wait 2 real-seconds\ndump"));
  const json state = LastDump();
  EXPECT_EQ(state["character"]["doubleShot"], true);
  // The badge shows whole seconds left as a string: were the timer 10, it would read "8" after the
  // two seconds waited.
  EXPECT_EQ(state["badges"], json::parse(R"({"Shoot":")" + std::to_string(powers().shootPowerTimer - 2) + R"("})"));
  ASSERT_EQ(state["pickups"].size(), 1u);
  const json& pickup = state["pickups"][0];
  EXPECT_EQ(pickup["class"], "ThundPower");
  EXPECT_NEAR(pickup["x"].get<double>(), 1, 1e-4);
  EXPECT_NEAR(pickup["z"].get<double>(), 2, 1e-4);
  // The pickup was created between frames and the wait ends on a frame boundary, hence a tolerance
  // of two frames.
  EXPECT_NEAR(pickup["age"].get<double>(), 2, 2 * kFrame);
}

TEST_F(ScriptRunnerShippedGameTest, SignInScoresAndAPeerThatConnectsShowInTheServices) {
  Boot();
  ASSERT_FALSE(Run("wait 3 seconds\ndump services"));
  json services = LastDump()["services"];
  EXPECT_EQ(services["signedIn"], true);
  ASSERT_EQ(services["scores"].size(), 2u);
  for (const json& score : services["scores"]) EXPECT_EQ(score["accepted"], true);
  // The list of scores is cumulative: 2 after the start, 2 + 2 = 4 once the peer connects, and
  // still 4 after it disconnects. The one-frame wait gives the game a frame to react before the
  // dump.
  ASSERT_FALSE(Run("peer connect\nwait 1 frames\ndump services"));
  EXPECT_EQ(LastDump()["services"]["scores"].size(), 4u) << "a peer that connects sends the scores again";
  ASSERT_FALSE(Run("peer disconnect\nwait 1 frames\ndump services"));
  EXPECT_EQ(LastDump()["services"]["scores"].size(), 4u);
}

TEST_F(ScriptRunnerShippedGameTest, FocusLostPausesAPlayedGameAndBothNoticesReachTheAdService) {
  Boot();
  // The last number of a panel wait is its limit in game seconds, so this waits at most 1 second
  // for the panel named "Pause Panel".
  ASSERT_FALSE(Run("press PlayButton\nwait 1 seconds\nfocus lost\nwait until panel Pause Panel 1\n"
                   "expect 0 vela-script: PauseNotice = True\nfocus gained\nexpect 0 vela-script: PauseNotice = False"));
  // Comparing the whole list also shows that neither notice was delivered twice.
  EXPECT_EQ(videos.provider->pauseNotices, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Run("press ResumeButton\nwait until gone Pause Panel 1"));
  // The message speaks of game seconds having passed, not of stopped time, so the game is really
  // running again after the resume.
  EXPECT_EQ(RunFails("wait until panel Game Over Panel 0.5"), "panel Game Over Panel not shown after 0.5 game seconds");
}

TEST_F(ScriptRunnerShippedGameTest, ALateRewardComesAfterTheCloseAndStillRevives) {
  Boot();
  // Nobody aims: the viruses wear the character down and the revive offer opens.
  ASSERT_FALSE(Run("ad available on\nad reward 3 Extra Life\npress PlayButton\nwait until panel Revive Offer 30\n"
                   "press WatchVideoButton\nad click Extra Life\nad reward late 1.5\nwait 1 real-seconds"));
  EXPECT_NE(LogIndex("vela-script: I got RewardedVideoAdClickedEvent, name = Extra Life"), -1);
  const long closed = LogIndex("vela-script: I got RewardedVideoAdClosedEvent");
  ASSERT_NE(closed, -1);
  EXPECT_LT(LogIndex("vela-script: I got RewardedVideoAdEndedEvent"), closed);
  const std::string rewarded = "vela-script: I got RewardedVideoAdRewardedEvent, amount = 3 name = Extra Life";
  EXPECT_EQ(LogIndex(rewarded), -1) << "the reward is still to come";
  // This completes 1 + 0.5 = 1.5 real seconds, and the extra frame leaves room for rounding at the
  // boundary.
  ASSERT_FALSE(Run("wait 0.5 real-seconds\nwait 1 frames\ndump life panels"));
  // closed is known to be a real index, so being greater than it also proves that the reward line
  // is there.
  EXPECT_GT(LogIndex(rewarded), closed);
  const json state = LastDump();
  EXPECT_EQ(state["life"], 100);
  // The exact list shows that the revive offer is gone as well as that play is back.
  EXPECT_EQ(state["panels"], json::array({"Heads-Up Display"}));
  EXPECT_EQ(RunFails("ad click Extra Life"), "no rewarded video is playing");
}

}  // namespace
