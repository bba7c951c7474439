/*
 * Runs the game's own provider of game services inside an engine: sign-in, reports, banner
 * messages and the two full-screen pages. The platform's GameServices owns the provider and the
 * fixture keeps a plain pointer to look inside. Activation comes before sign-in and sign-in before
 * reports; the sign-in and the banner need frames to pass, while a report is answered within the
 * call. Installing a second provider on the same record stands for a restart of the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "fixtures/scratch_prefs.h"
#include "fixtures/scripted_services.h"
#include "platform/outside/game_services.h"
#include "platform/interface/ui.h"
#include "services/gpgs_ids.h"
#include "services/local/local_game_services.h"

namespace {

using platform::GameServices;

class LocalGameServicesTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadScene([](platform::Scene&) {});
    Install();
  }
  // A fresh provider on the record of this device, as a new run of the game gets.
  void Install() {
    auto installed = LocalGameServices::ForThisDevice();
    // The pointer has to be taken before the move empties the local one. It stays usable until
    // another provider is installed, which is why Install sets it anew.
    provider = installed.get();
    GameServices::Install(std::move(installed));
  }
  void RunSeconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  // Starts a sign-in and returns where its answer lands.
  std::shared_ptr<std::optional<bool>> Authenticate() {
    auto answer = std::make_shared<std::optional<bool>>();
    GameServices::Authenticate([answer](bool success) { *answer = success; });
    return answer;
  }
  // The extra 0.1 s steps past the end of the sign-in. A failed ASSERT here leaves only this
  // helper, so the calling test would go on.
  void SignIn() {
    GameServices::Activate();
    auto answer = Authenticate();
    RunSeconds(LocalGameServices::kSignInSeconds + 0.1);
    ASSERT_EQ(*answer, true);
  }
  // The callback refers to a local variable, so this works only with a provider that answers
  // before the call returns. An empty result means that it did not. Scores lose any fraction in
  // the cast.
  std::optional<bool> Report(bool score, const std::string& id, double value) {
    std::optional<bool> answer;
    auto done = [&answer](bool success) { answer = success; };
    if (score) {
      GameServices::ReportScore(static_cast<int64_t>(value), id, done);
    } else {
      GameServices::ReportProgress(id, value, done);
    }
    return answer;
  }
  std::string Banner() const { return provider->Banner() != nullptr ? provider->Banner()->Showing() : ""; }
  // The texts of the labels on a page, in the order they are drawn.
  static std::vector<std::string> Texts(const GameServicesScreen& screen) {
    std::vector<std::string> texts;
    // Labels being destroyed are skipped, since rows from an earlier opening can still hang on the
    // page until their removal is carried out.
    for (platform::TextLabel* label : screen.gameObject().GetComponentsInChildren<platform::TextLabel>())
      if (!label->gameObject().IsBeingDestroyed()) texts.push_back(label->text);
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }

  fixtures::ScratchPrefs prefs;
  fixtures::ScriptedServices config;  // the shipped identifiers; its provider is replaced
  LocalGameServices* provider = nullptr;
};

TEST_F(LocalGameServicesTest, SigningInTakesAMomentWithABannerAndNeedsActivationFirst) {
  // Without activation the refusal comes inside the call, so no frames are needed before the
  // check.
  auto beforeActivation = Authenticate();
  EXPECT_EQ(*beforeActivation, false) << "refused at once before activation";

  GameServices::Activate();
  auto answer = Authenticate();
  auto second = Authenticate();  // a press while the first sign-in runs
  EXPECT_EQ(Banner(), "Signing in…");
  // Stops 0.1 s short of the sign-in time; the 0.2 s further down then ends 0.1 s beyond it.
  RunSeconds(LocalGameServices::kSignInSeconds - 0.1);
  EXPECT_FALSE(answer->has_value());
  EXPECT_FALSE(GameServices::IsAuthenticated());
  RunSeconds(0.2);
  EXPECT_EQ(*answer, true);
  EXPECT_EQ(*second, true) << "one sign-in answers both";
  EXPECT_TRUE(GameServices::IsAuthenticated());
  EXPECT_EQ(Banner(), "Signed in");
  RunSeconds(GameServicesBanner::kMessageSeconds + 0.1);
  EXPECT_EQ(Banner(), "") << "the banner goes away";
}

TEST_F(LocalGameServicesTest, TheFailureSettingMakesSignInFailUntilItIsLifted) {
  GameServices::SetLocalSignInFails(true);
  GameServices::Activate();
  auto failed = Authenticate();
  RunSeconds(LocalGameServices::kSignInSeconds + 0.1);
  EXPECT_EQ(*failed, false);
  EXPECT_FALSE(GameServices::IsAuthenticated());
  EXPECT_EQ(Banner(), "Sign-in failed");

  GameServices::SetLocalSignInFails(false);
  auto retried = Authenticate();
  // Leaves time for the failure message to run out as well as for the new sign-in.
  RunSeconds(GameServicesBanner::kMessageSeconds + LocalGameServices::kSignInSeconds + 0.1);
  EXPECT_EQ(*retried, true);
}

TEST_F(LocalGameServicesTest, ReportsCountOnlyForASignedInPlayerAndKnownIdentifiers) {
  const std::string board = GPGSIds::leaderboard_high_score.Value();
  const std::string achievement = GPGSIds::achievement_overlord__kill_100_big_virus.Value();
  EXPECT_EQ(Report(true, board, 50), false) << "signed out";
  EXPECT_EQ(Report(false, achievement, 100), false) << "signed out";
  // The same two reports that were refused above can count only from here on.
  SignIn();
  EXPECT_EQ(Report(true, board, 50), true);
  EXPECT_EQ(Report(true, achievement, 50), false) << "an achievement is no leaderboard";
  EXPECT_EQ(Report(false, board, 100), false) << "a leaderboard is no achievement";
  EXPECT_EQ(Report(true, "", 50), false);
  EXPECT_EQ(Report(false, "CgkIunknown", 100), false);
  // The refused reports must leave no trace: the board keeps its 50 and the unknown identifier
  // gets no entry.
  EXPECT_EQ(provider->store().BestScore(board), 50);
  EXPECT_FALSE(provider->store().IsUnlocked("CgkIunknown"));
}

TEST_F(LocalGameServicesTest, ScoresKeepTheBestAndAchievementsUnlockOnceAcrossARestart) {
  const std::string board = GPGSIds::leaderboard_highest_kill.Value();
  const std::string achievement = GPGSIds::achievement_overlord__kill_100_big_virus.Value();
  SignIn();
  // Lets the "Signed in" message pass, so that whatever the banner shows next comes from the
  // reports.
  RunSeconds(GameServicesBanner::kMessageSeconds);
  Report(true, board, 900);
  Report(true, board, 300);
  EXPECT_EQ(Report(false, achievement, 100), true);
  EXPECT_EQ(Report(false, achievement, 100), true) << "reported again: accepted";
  EXPECT_EQ(Banner(), "Achievement unlocked: Overlord");
  // One message's time is enough to tell: a second announcement waiting behind the first would be
  // showing now.
  RunSeconds(GameServicesBanner::kMessageSeconds + 0.1);
  EXPECT_EQ(Banner(), "") << "announced once, not once per report";

  Install();  // the next run of the game
  // 300 came after 900 and did not replace it, and the best is read through a new provider, so it
  // was saved.
  EXPECT_EQ(provider->store().BestScore(board), 900);
  EXPECT_TRUE(provider->store().IsUnlocked(achievement));
  EXPECT_FALSE(GameServices::IsAuthenticated()) << "each run signs in afresh";
  SignIn();
  RunSeconds(GameServicesBanner::kMessageSeconds);
  Report(false, achievement, 100);
  // The report is sent once more after the restart; silence shows that the unlock was read from
  // the record and not taken as new.
  EXPECT_EQ(Banner(), "") << "unlocked in the earlier run";
}

TEST_F(LocalGameServicesTest, ThePagesShowTheRecordFullScreenAndCloseOnTheirButtonOrBack) {
  SignIn();
  Report(true, GPGSIds::leaderboard_high_score.Value(), 1250);
  Report(false, GPGSIds::achievement_virus_dictator__kill_50000_virus.Value(), 100);

  GameServices::ShowLeaderboardUI();
  GameServicesScreen* leaderboards = provider->LeaderboardsScreen();
  ASSERT_NE(leaderboards, nullptr);
  EXPECT_TRUE(platform::UiSystem::IsVisible(leaderboards->gameObject()));
  EXPECT_GT(platform::UiSystem::CanvasOf(leaderboards->gameObject())->sortingOrder, 100) << "above every panel";
  auto texts = Texts(*leaderboards);
  EXPECT_TRUE(Has(texts, "LEADERBOARDS"));
  EXPECT_TRUE(Has(texts, "1250"));
  EXPECT_TRUE(Has(texts, "No score yet")) << "the kill board has had no report";
  EXPECT_TRUE(platform::UiSystem::PressButtonNamed(engine, "LeaderboardsClose"));
  // The press goes through the interface, and the page gets two frames to act on it.
  Frames(2);
  EXPECT_FALSE(leaderboards->IsOpen());

  // Reported while the page is closed, so the new value can appear only if the rows are built
  // again on opening.
  Report(true, GPGSIds::leaderboard_high_score.Value(), 2000);
  GameServices::ShowLeaderboardUI();
  Frames(1);
  EXPECT_EQ(provider->LeaderboardsScreen(), leaderboards) << "one page, reused";
  texts = Texts(*leaderboards);
  EXPECT_TRUE(Has(texts, "2000"));
  EXPECT_FALSE(Has(texts, "1250")) << "the rows are made afresh";

  // Queued input reaches the game with the next frame, so the page is checked after that frame.
  engine.QueueInput([](platform::InputState& input) { input.backPressed = true; });
  Frames(1);
  EXPECT_FALSE(leaderboards->IsOpen());

  GameServices::ShowAchievementsUI();
  ASSERT_NE(provider->AchievementsScreen(), nullptr);
  texts = Texts(*provider->AchievementsScreen());
  // Only one achievement has been reported. The count needs a record without unlocks from other
  // tests, as one left over would make it 2.
  EXPECT_TRUE(Has(texts, "1 of 12 unlocked"));
  EXPECT_TRUE(Has(texts, "Virus Dictator"));
  // Overlord has not been reported in this test, so the page lists locked achievements too.
  EXPECT_TRUE(Has(texts, "Overlord"));
  EXPECT_TRUE(platform::UiSystem::PressButtonNamed(engine, "AchievementsClose"));
  Frames(2);
  EXPECT_FALSE(provider->AchievementsScreen()->IsOpen());
}

}  // namespace
