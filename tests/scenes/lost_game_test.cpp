// A lost game in the real main scene: what still lands after the loss pays nothing and cannot
// pass the level, and a revived game can be lost again.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures/event_probe.h"
#include "fixtures/main_scene_fixture.h"
#include "flow/game_controller.h"
#include "platform/storage/prefs.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "viruses/enemy.h"

namespace {

bool Visible(const platform::Handle<platform::Canvas>& canvas) { return canvas && canvas->enabled(); }

class LostGameTest : public fixtures::MainSceneTest {
 protected:
  void SetUp() override {
    MainSceneTest::SetUp();
    Boot();
    videos.provider->SetAvailable(true);
  }
  // Nobody aims: the viruses wear the character down.
  void PlayUntilLost() {
    ASSERT_TRUE(RunUntil([&] { return registry().adsPanel->IsOfferOpen() || GameOverShown(); }, 60))
        << "the character never fell";
  }
  bool GameOverShown() { return Visible(registry().gameOverPanel->gameOverCanvas); }
  // A virus the loss froze in the arena, whose points would now reach the level's target.
  Enemy& VirusWorthTheTarget() {
    EXPECT_FALSE(LiveViruses().empty()) << "the loss left no virus in the arena";
    Enemy& virus = *LiveViruses().front();
    Player& player = *registry().player;
    player.targetPoints = static_cast<int32_t>(player.totalPoints) + virus.points;
    return virus;
  }
  void Revive() {
    PressButton("WatchVideoButton");
    videos.provider->Finish();
    Frames(2);
  }
};

// Each way points reach the score: a tablet already in flight, the shield's touch, a rocket landing.
const std::pair<const char*, std::function<void(Enemy&)>> kLatePayments[] = {
    {"tablet kill", [](Enemy& virus) { virus.DamageByPlayer(virus.life); }},
    {"shield touch", [](Enemy& virus) { virus.EnemyPoints(); }},
    {"rocket strike",
     [](Enemy& virus) {
       ScriptManger::Require(&ScriptManger::powerManager).RocketDestroy(static_cast<float>(virus.points), virus.transform());
     }},
};

TEST_F(LostGameTest, NothingThatLandsAfterALossPaysPointsOrPassesTheLevel) {
  PressButton("PlayButton");
  PlayUntilLost();
  ASSERT_TRUE(registry().adsPanel->IsOfferOpen());
  const float score = registry().player->totalPoints;
  for (const auto& [name, pay] : kLatePayments) {
    SCOPED_TRACE(name);
    pay(VirusWorthTheTarget());
    Frames(1);
    EXPECT_EQ(registry().player->totalPoints, score);
    EXPECT_FALSE(Visible(registry().gameWinPanel->gameWinCanvas)) << "no level passed over the revive offer";
    EXPECT_TRUE(registry().adsPanel->IsOfferOpen());
    EXPECT_EQ(platform::Prefs::GetInt("CurrentLevel"), 0) << "the lost level is played again";
  }
  // The countdown runs out: game over alone.
  ASSERT_TRUE(RunUntil([&] { return GameOverShown(); }, 12));
  EXPECT_FALSE(Visible(registry().gameWinPanel->gameWinCanvas));
  EXPECT_EQ(platform::Prefs::GetInt("CurrentLevel"), 0);
}

TEST_F(LostGameTest, AGameRevivedAfterLateKillsIsLostAgainToTheGameOverPanel) {
  PressButton("PlayButton");
  PlayUntilLost();
  VirusWorthTheTarget().DamageByPlayer(1e6f);
  Revive();
  ASSERT_FALSE(registry().adsPanel->IsOfferOpen());
  ASSERT_EQ(registry().player->playerLife, 100) << "revived";

  fixtures::EventProbe<> ended(GameController::Gameover);
  PlayUntilLost();
  EXPECT_EQ(ended.Count(), 1u) << "firing, spawning and the viruses stop";
  EXPECT_TRUE(GameOverShown()) << "the revive was used: straight to game over";
  EXPECT_FALSE(registry().player->rotationOnOff);
  EXPECT_FALSE(Visible(registry().gameWinPanel->gameWinCanvas));
}

}  // namespace
