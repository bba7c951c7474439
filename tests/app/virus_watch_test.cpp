// No dead time: with the built-in bot playing the shipped levels, a virus is on screen soon after
// PLAY and the arena is never empty for long while the game runs.
#include <gtest/gtest.h>

#include "app/bot.h"
#include "app/virus_watch.h"
#include "fixtures/main_scene_fixture.h"
#include "platform/storage/prefs.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"

namespace {

class VirusWatchTest : public fixtures::MainSceneTest, public testing::WithParamInterface<int> {};

TEST_P(VirusWatchTest, AVirusIsOnScreenWithinTwoSecondsAndTheArenaIsNeverEmptyForMore) {
  platform::Prefs::SetInt("CurrentLevel", GetParam());
  Boot();
  Bot bot(engine);
  VirusWatch watch(engine);
  const auto ended = [&] {
    ScriptManger& r = registry();
    return r.gameWinPanel->gameWinCanvas->enabled() || r.gameOverPanel->gameOverCanvas->enabled();
  };
  for (double t = 0; t < 300 && !ended(); t += kFrame) {
    bot.BeforeFrame();
    engine.RunFrame(kFrame);
    watch.AfterFrame();
  }
  ASSERT_TRUE(ended()) << "the game never ended";
  ASSERT_TRUE(watch.FirstInView());
  EXPECT_LE(*watch.FirstInView(), 2.0);
  EXPECT_LE(watch.LongestEmpty(), 2.0);
  EXPECT_GT(watch.LongestEmpty(), 0.0) << "the arena was empty at least between the start and the first spawn";
}

// The first level, whose pauses between spawns are the longest, a middle one and the last.
INSTANTIATE_TEST_SUITE_P(Levels, VirusWatchTest, testing::Values(0, 4, 19),
                         [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param + 1); });

}  // namespace
