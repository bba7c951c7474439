// Numbers at their limits in the real main scene: stored counters stay at the largest int, and
// points and damage past the int range reach the score, the stored high score and the hit label
// clamped, never wrapped to negative.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "fixtures/main_scene_fixture.h"
#include "platform/storage/prefs.h"
#include "player/player.h"
#include "ui/game_win_panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"

namespace {

constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();

class NumbersInPlayTest : public fixtures::MainSceneTest {
 protected:
  Enemy& FirstVirus() {
    PressButton("PlayButton");
    EXPECT_TRUE(RunUntil([&] { return !LiveViruses().empty(); }, 10));
    return *LiveViruses().front();
  }
};

TEST_F(NumbersInPlayTest, StoredCountersStayAtTheLargestIntThroughKillsAndPasses) {
  const char* const counters[] = {"SmallKill", "BigKill", "ConsequentlyKill", "HighKill", "RateUs"};
  for (const char* key : counters) platform::Prefs::SetInt(key, kLargest);
  Boot();
  Enemy& virus = FirstVirus();
  registry().player->targetPoints = static_cast<int32_t>(registry().player->totalPoints) + virus.points;
  virus.DamageByPlayer(virus.life);  // the kill passes the level too
  Frames(2);
  ASSERT_TRUE(registry().gameWinPanel->gameWinCanvas->enabled());
  for (const char* key : counters) EXPECT_EQ(platform::Prefs::GetInt(key), kLargest) << key;
  EXPECT_FALSE(registry().rateUsPanel->rateUsCanvas->enabled()) << "asked on the second pass only";
}

TEST_F(NumbersInPlayTest, PointsAndDamagePastTheIntRangeAreHeldToIt) {
  Boot();
  Enemy& virus = FirstVirus();
  // What a level record with such values writes into the virus.
  virus.points = kLargest;
  virus.damageRate = 3e38f;
  registry().player->targetPoints = kLargest;
  virus.DamageByPlayer(virus.damageRate);
  // The label as the strike left it, before the virus and its label go at the end of the frame.
  EXPECT_EQ(virus.killText->text, "1 / 0") << "one hit of the largest damage kills";
  Frames(2);
  EXPECT_EQ(platform::Prefs::GetInt("HighScore"), kLargest) << "the float score 2^31 is past the largest int";
  EXPECT_TRUE(registry().gameWinPanel->gameWinCanvas->enabled());
}

}  // namespace
