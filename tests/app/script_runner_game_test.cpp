/*
 * Drives one script runner against the loaded main game scene and checks the JSON it prints, the
 * failure text it returns, and the state it leaves in the engine, the log and the platform
 * services. A test first arranges objects or services by direct calls, then passes script text to
 * Run or RunFails. All scripts of a test share the same runner, so what one sets is still in force
 * for the next. Printed output gathers in a single stream, which Dumps reads from its start each
 * time.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/script_parser.h"
#include "app/script_runner.h"
#include "fixtures/script_run.h"
#include "fixtures/game_scene.h"
#include "platform/outside/game_services.h"
#include "platform/outside/network.h"
#include "services/config_values.h"

namespace {

using nlohmann::json;

// The runner against the flow tests' main scene, with its scripted ad network.
class ScriptRunnerGameTest : public fixtures::GameSceneTest {
 protected:
  // The runner is constructed together with the fixture, before any game is loaded, so the
  // scripted ad network is attached here once LoadGame is done.
  void SetUp() override {
    GameSceneTest::SetUp();
    LoadGame();
    runner.UseAds(&videos());
  }
  // Both settings are made through static calls and would outlast the fixture. An empty optional
  // removes the forced reachability, as opposed to forcing a particular answer.
  void TearDown() override {
    platform::Network::ForceReachability(std::nullopt);
    platform::GameServices::SetLocalSignInFails(false);
  }

  std::optional<script::Failure> Run(const std::string& text) { return fixtures::RunScript(runner, text); }
  std::string RunFails(const std::string& text) { return fixtures::RunScriptFails(runner, text); }
  // The dumps printed so far, one object a line.
  std::vector<json> Dumps() {
    // Every printed line is parsed, and json::parse throws on text that is not JSON, so use this
    // only when the scripts printed nothing but dumps.
    std::vector<json> dumps;
    std::istringstream lines(printed.str());
    for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line));
    return dumps;
  }
  // The ad service's lines, in order.
  static std::vector<std::string> AdLines() {
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the text, and 13 is the length of the
    // prefix, its trailing space included.
    for (const std::string& text : platform::Log::Texts())
      if (text.rfind("vela-script: ", 0) == 0) lines.push_back(text.substr(13));
    return lines;
  }

  std::ostringstream printed;
  // Must stay declared after printed: members are built in declaration order and the constructor
  // takes that stream.
  script::ScriptRunner runner{engine(), kFrame, printed};
};

TEST_F(ScriptRunnerGameTest, DumpIsOneJsonLineWithTheGameState) {
  platform::Prefs::SetInt("Level", 1);
  platform::Prefs::SetFloat("Ratio", 62.5f);
  // The virus for slot 2 is created before the one for slot 1, so a dump in creation order would
  // fail the expectation below that Big comes first.
  auto& small = platform::Instantiate(game().templates[1]->gameObject());
  small.GetComponent<Enemy>()->enemyTypes = "Small";
  small.GetComponent<Enemy>()->ownIndex = 2;
  auto& big = platform::Instantiate(game().templates[0]->gameObject());
  big.GetComponent<Enemy>()->enemyTypes = "Big";
  big.GetComponent<Enemy>()->ownIndex = 1;
  game().player->totalPoints = 120;
  game().player->playerLife = 62.5f;
  game().powers->shieldPowerActive = true;
  engine().clock().SetTimeScale(0);
  game().pausePanel->OnCanvas();

  ASSERT_FALSE(Run("dump"));
  const std::string text = printed.str();
  // Exactly one newline means the JSON holds no line breaks of its own, which Dumps relies on when
  // it splits by line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  auto dumps = Dumps();
  ASSERT_EQ(dumps.size(), 1u);
  const json& state = dumps[0];
  ASSERT_EQ(state["scenes"].size(), 2u);
  EXPECT_EQ(state["scenes"][0], "Main Shooter");
  EXPECT_EQ(state["scenes"][1].get<std::string>().rfind("Arena ", 0), 0u);
  EXPECT_EQ(state["level"], game().controller->currentLevel);
  // Comparing the dumped text is stricter than comparing values: 120 and 120.0 are equal as JSON
  // numbers but differ as text. 62.5 is exact in binary, so it prints without rounding digits.
  EXPECT_EQ(state["score"].dump(), "120");
  EXPECT_EQ(state["life"].dump(), "62.5");
  EXPECT_EQ(state["timeScale"].dump(), "0");
  std::vector<std::string> panels = state["panels"];
  EXPECT_NE(std::find(panels.begin(), panels.end(), "Pause Panel"), panels.end());
  EXPECT_EQ(std::find(panels.begin(), panels.end(), "Game Over Panel"), panels.end());
  ASSERT_EQ(state["viruses"].size(), 2u);
  EXPECT_EQ(state["viruses"][0]["kind"], "Big");
  EXPECT_EQ(state["viruses"][0]["slot"], 1);
  EXPECT_EQ(state["viruses"][1]["kind"], "Small");
  EXPECT_EQ(state["viruses"][1]["slot"], 2);
  EXPECT_EQ(state["powers"]["shieldPowerActive"], true);
  EXPECT_EQ(state["powers"]["thundPowerActive"], false);
  EXPECT_EQ(state["powers"].size(), 9u);
  EXPECT_EQ(state["prefs"]["Level"], 1);
  EXPECT_EQ(state["prefs"]["Ratio"].dump(), "62.5");
  // The clock still stands at the dumped frame, so no frame runs after the dump before the script
  // returns.
  EXPECT_EQ(state["frame"], engine().clock().frameCount());
}

TEST_F(ScriptRunnerGameTest, DumpAfterTheMainSceneIsGoneShowsNullsNotStaleValues) {
  engine().scenes().LoadScene(kBootSceneName);
  ASSERT_FALSE(Run("wait 1 frames\ndump"));
  // at(0) throws if nothing was dumped. Because state is const, the lookups below need their keys
  // to be present, holding null where there is no value.
  const json state = Dumps().at(0);
  EXPECT_EQ(state["scenes"], json::parse(R"(["Loading"])"));
  EXPECT_TRUE(state["score"].is_null());
  EXPECT_TRUE(state["life"].is_null());
  EXPECT_TRUE(state["powers"].is_null());
  EXPECT_TRUE(state["viruses"].empty());
}

TEST_F(ScriptRunnerGameTest, AVideoAnsweredWithTheRewardReachesTheAdServiceInTheRealOrder) {
  ASSERT_FALSE(Run("ad available on"));
  // Drops what was logged so far, so that AdLines holds only the lines from this show onwards.
  platform::Log::Clear();
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(engine().clock().timeScale(), 0);
  // Showing the video has stopped game time, so the expectation allows 0 seconds: the started line
  // has to be found without game time passing.
  ASSERT_FALSE(Run("expect 0 vela-script: I got RewardedVideoAdStartedEvent\nad reward"));
  EXPECT_EQ(AdLines(), (std::vector<std::string>{"I got RewardedVideoAdOpenedEvent", "I got RewardedVideoAdStartedEvent",
                                                  "I got RewardedVideoAdEndedEvent",
                                                  "I got RewardedVideoAdRewardedEvent, amount = 1 name = Revive",
                                                  "I got RewardedVideoAdClosedEvent"}));
  EXPECT_EQ(engine().clock().timeScale(), 1);
  // The reward answer also closed the video, so there is nothing left to close.
  EXPECT_EQ(RunFails("ad close"), "no rewarded video is playing");
}

TEST_F(ScriptRunnerGameTest, ShowsFailUntilToldToPlayAndAnAnswerDoesNotUndoThat) {
  ASSERT_FALSE(Run("ad available on"));
  GoogleMobileAdsDemoScript::Instance->Show_R();
  ASSERT_TRUE(videos().playing());
  platform::Log::Clear();
  // The new setting applies to later shows only; the video already playing still closes normally.
  // The 7 is the code and the rest of the line is the description.
  ASSERT_FALSE(Run("ad shows fail 7 Network gone\nad close"));
  EXPECT_EQ(AdLines(), std::vector<std::string>{"I got RewardedVideoAdClosedEvent"});
  // Two shows in a row prove that the failure setting is not used up by the first.
  for (int show = 0; show < 2; ++show) GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_EQ(platform::Log::Count("vela-script: I got RewardedVideoAdShowFailedEvent, code :  7, description : Network gone"),
            2u);
  EXPECT_FALSE(videos().playing());
  ASSERT_FALSE(Run("ad shows play"));
  GoogleMobileAdsDemoScript::Instance->Show_R();
  EXPECT_TRUE(videos().playing());
  ASSERT_FALSE(Run("ad available off"));
  EXPECT_FALSE(platform::Ads::IsRewardedVideoAvailable());
}

TEST_F(ScriptRunnerGameTest, OutsideServiceAnswersAreForcedAndTheFeedAddressOverridden) {
  ASSERT_FALSE(Run("network off\nsignin fails\nfeed http://127.0.0.1:9/feed?output=tsv"));
  EXPECT_EQ(platform::Network::InternetReachability(), platform::NetworkReachability::NotReachable);
  EXPECT_TRUE(platform::GameServices::LocalSignInFails());
  EXPECT_EQ(ConfigValues::FeedUrl(), "http://127.0.0.1:9/feed?output=tsv");
  ASSERT_FALSE(Run("network on\nsignin works"));
  EXPECT_EQ(platform::Network::InternetReachability(), platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_FALSE(platform::GameServices::LocalSignInFails());
  ASSERT_FALSE(Run("network real"));
  // The machine's real state is not known in advance, so the expected answer is worked out from
  // its interfaces.
  EXPECT_EQ(platform::Network::InternetReachability(),
            platform::Network::ReachabilityOf(platform::Network::Interfaces()));
}

}  // namespace
