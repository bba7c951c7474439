// The record of what the game reported to the game services, with the provider's answers.
#include "platform/outside/game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::GameServices;
using platform::GameServicesDone;
using platform::GameServicesReport;

// Holds every answer until the test gives it, as a provider on a slow network would.
class LateProvider : public platform::GameServicesProvider {
 public:
  void Activate() override {}
  void Authenticate(GameServicesDone done) override { done(true); }
  bool IsAuthenticated() const override { return true; }
  // Keeps only the callback and drops the score and the board, so the test decides when and in
  // which order the answers arrive. Authenticate differs: it answers at once.
  void ReportScore(int64_t, const std::string&, GameServicesDone done) override { waiting->push_back(std::move(done)); }
  void ReportProgress(const std::string&, double, GameServicesDone done) override { waiting->push_back(std::move(done)); }
  void ShowLeaderboardUI() override {}
  void ShowAchievementsUI() override {}
  // Shared so that the fixture can still reach the callbacks after the provider itself has been
  // handed to GameServices.
  std::shared_ptr<std::vector<GameServicesDone>> waiting = std::make_shared<std::vector<GameServicesDone>>();
};

class GameServicesReportsTest : public testing::Test {
 protected:
  void SetUp() override {
    auto provider = std::make_unique<LateProvider>();
    // Must be read before the move below, which leaves the local provider pointer null.
    waiting = provider->waiting;
    GameServices::Install(std::move(provider));
    // The reports are kept in static state that outlives a test, so they are cleared here as well
    // as in TearDown.
    GameServices::ForgetReports();
  }
  void TearDown() override {
    GameServices::Install(nullptr);
    GameServices::ForgetReports();
  }
  std::shared_ptr<std::vector<GameServicesDone>> waiting;
};

TEST_F(GameServicesReportsTest, EachReportIsKeptInOrderAndGetsTheProvidersAnswerWhenItComes) {
  std::vector<bool> heard;
  GameServices::ReportScore(120, "board", [&](bool ok) { heard.push_back(ok); });
  GameServices::ReportProgress("kill-100", 100, [&](bool ok) { heard.push_back(ok); });
  // A reference to the live record: the answers given further down are read through it without
  // asking again.
  const auto& reports = GameServices::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].kind, GameServicesReport::Kind::Score);
  EXPECT_EQ(reports[0].id, "board");
  EXPECT_EQ(reports[0].value, 120);
  EXPECT_FALSE(reports[0].accepted.has_value()) << "no answer yet";
  EXPECT_EQ(reports[1].kind, GameServicesReport::Kind::Progress);
  (*waiting)[1](false);
  (*waiting)[0](true);
  // The second report was answered first, so heard reads false, true, while each answer still
  // landed on the report it belongs to.
  EXPECT_EQ(reports[0].accepted, std::optional<bool>(true));
  EXPECT_EQ(reports[1].accepted, std::optional<bool>(false));
  EXPECT_EQ(heard, (std::vector<bool>{false, true})) << "the game's own callbacks still run";
}

TEST_F(GameServicesReportsTest, AnAnswerForAForgottenReportLandsOnNoNewerOne) {
  GameServices::ReportScore(1, "old", [](bool) {});
  GameServices::ForgetReports();
  // This report now has index 0, the place the old one held. An answer matched by position alone
  // would be written to the wrong report.
  GameServices::ReportScore(2, "new", [](bool) {});
  (*waiting)[0](true);
  ASSERT_EQ(GameServices::Reports().size(), 1u);
  EXPECT_FALSE(GameServices::Reports()[0].accepted.has_value());
  (*waiting)[1](false);
  // The second callback belongs to the new report, so this answer must arrive, which shows that
  // forgetting did not cut off later reports.
  EXPECT_EQ(GameServices::Reports()[0].accepted, std::optional<bool>(false));
}

}  // namespace
