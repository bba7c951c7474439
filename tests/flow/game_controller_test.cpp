/*
 * Drives the game controller inside a loaded game scene and checks what each of its calls does to
 * the stored preferences, the panels, the player, the spawner, the powers and the static events.
 * The tests follow a game's course: creation picks a level and copies its record out, a start
 * click begins play, Game_Over ends it as a pass or a loss, and a loss may lead to one revive.
 * Event probes are attached just before the call under test, so raises from the set-up are not
 * counted. Tables of cases call Restart before each load, and many tests first set a value to the
 * opposite of what they expect, so that an unchanged value cannot pass.
 */
#include "flow/game_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <tuple>
#include <vector>

#include "fixtures/event_probe.h"
#include "fixtures/game_scene.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"

namespace {

using fixtures::EventProbe;
using platform::Prefs;

class GameControllerTest : public fixtures::GameSceneTest {
 protected:
  GameController& controller() { return *game().controller; }
  static int StoredLevel() { return Prefs::GetInt("CurrentLevel"); }
  // The two replay lines and, between them, what the raise reached.
  static std::vector<std::string> ReplayLines() {
    // Keeps the order of the log, so a comparison with the whole list also proves that the raise
    // fell between the two lines.
    std::vector<std::string> lines;
    for (const std::string& line : platform::Log::Texts())
      if (line.starts_with("Hellloo") || line == "raised") lines.push_back(line);
    return lines;
  }
  // Sets a score first, so later checks can recognise it: a revive must keep the 300 and the
  // game-over panel must show it.
  void Lose() {
    game().player->totalPoints = 300;
    controller().Game_Over(false);
  }
};

// ---- Creation: the stored level, the override and the label ----

TEST_F(GameControllerTest, CreationPlaysTheStoredLevelAndStartsAgainFromTheFirstOutsideTheTable) {
  struct Case {
    const char* name;
    int stored;  // "CurrentLevel" before the load; -100 leaves it absent
    bool setLevelBool;
    int setLevelForTemp;
    int level;   // what the game plays and what stays stored
    bool reported = false;  // the fall-back to the first level is logged
  };
  // The override counts levels from one: 3 plays index 2, while 0 and 9 become -1 and 8, both
  // outside the table. The fall-back is index 0 and not the stored level, as the case with 1
  // stored and an override of 9 shows.
  const Case cases[] = {
      {"fresh install", -100, false, 0, 0},
      {"stored second level", 1, false, 0, 1},
      {"override to level 3", 0, true, 3, 2},
      {"override past the table", 1, true, 9, 0, true},
      {"override to level 0", 1, true, 0, 0, true},
      {"stored index past the table", 7, false, 0, 0, true},
      {"negative stored index", -3, false, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // With -100 nothing is written, so the first case covers a missing preference and not a stored
    // zero.
    if (c.stored != -100) Prefs::SetInt("CurrentLevel", c.stored);
    // The callback sets the override before the controller picks its level; set after the load it
    // would come too late.
    LoadGame([&](GameController& gc) {
      gc.setLevelBool = c.setLevelBool;
      gc.setLevelForTemp = c.setLevelForTemp;
    });
    EXPECT_EQ(controller().currentLevel, c.level);
    // The level in play is written back, so a bad stored index such as 7 is replaced by 0 and does
    // not return at the next load.
    EXPECT_EQ(StoredLevel(), c.level);
    EXPECT_EQ(game().hud->levelText->text, "Level " + std::to_string(c.level + 1));
    EXPECT_EQ(game().player->targetPoints, controller().level_Datas[static_cast<std::size_t>(c.level)].totalPointsAchieve);
    EXPECT_EQ(controller().currentLevelData.fireRatePlayer, fixtures::TestLevel(c.level).fireRatePlayer);
    const auto texts = platform::Log::Texts();
    // Only the ending is matched, which leaves the reported index free to differ from case to
    // case.
    const bool reported = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
      return text.ends_with(" is outside the level table; playing level 1");
    });
    EXPECT_EQ(reported, c.reported);
  }
}

TEST_F(GameControllerTest, TheLevelLabelIsWrittenBeforeAnyFirstFrame) {
  Prefs::SetInt("CurrentLevel", 2);
  LoadGame({}, false);  // creation steps have run, no before-first-frame step has
  EXPECT_EQ(game().hud->levelText->text, "Level 3");
}

TEST_F(GameControllerTest, AnEmptyLevelTableLeavesTheLevelUnsetUp) {
  // With no record to copy, the label still reads the first level, but the spawner keeps a limit
  // of 0.
  LoadGame([](GameController& gc) { gc.level_Datas.clear(); });
  EXPECT_EQ(game().hud->levelText->text, "Level 1");
  EXPECT_EQ(game().spawner->concurrentEnemy, 0);
}

// ---- Set-up from the record ----

TEST_F(GameControllerTest, SetUpCopiesTheRecordIntoCharacterTemplatesSpawnerAndPowers) {
  // The second level is used so that a controller which always copied the first record would be
  // caught.
  Prefs::SetInt("CurrentLevel", 1);
  LoadGame();
  const Level_Data record = fixtures::TestLevel(1);
  EXPECT_EQ(game().player->fireRate, record.fireRatePlayer);
  EXPECT_EQ(game().player->targetPoints, record.totalPointsAchieve);
  EXPECT_EQ(game().spawner->generateTime, record.enemiesGenerateTime);
  EXPECT_EQ(game().spawner->concurrentEnemy, record.generateConcurrentEnemies);
  // The three arrays share one order, that of the templates and of VirusKinds, with big and small
  // kinds taking turns. A new or moved kind has to change in all of them.
  const float speeds[] = {record.oneBigSilverSpeed, record.oneSmallSilverSpeed, record.oneBigSkySpeed,
                          record.oneSmallSkySpeed,  record.twoBigGreenSpeed,    record.twoSmallGreenSpeed,
                          record.twoBigPinkSpeed,   record.twoSmallPinkSpeed,   record.twoBigSkySpeed,
                          record.twoSmallSkySpeed};
  const int points[] = {record.oneBigSilverPoint, record.oneSmallSilverPoint, record.oneBigSkyPoint,
                        record.oneSmallSkyPoint,  record.twoBigGreenPoint,    record.twoSmallGreenPoint,
                        record.twoBigPinkPoint,   record.twoSmallPinkPoint,   record.twoBigSkyPoint,
                        record.twoSmallSkyPoint};
  // Big kinds take the record's damage; the small ones keep their template's.
  const float damages[] = {record.oneBigSilverDamage, fixtures::kTemplateDamage, record.oneBigSkyDamage,
                           fixtures::kTemplateDamage,   record.twoBigGreenDamage,  fixtures::kTemplateDamage,
                           record.twoBigPinkDamage,     fixtures::kTemplateDamage, record.twoBigSkyDamage,
                           fixtures::kTemplateDamage};
  for (std::size_t kind = 0; kind < 10; ++kind) {
    SCOPED_TRACE(LevelTableFile::VirusKinds()[kind]);
    const Enemy& virus = *game().templates[kind];
    EXPECT_EQ(virus.speed, speeds[kind]);
    EXPECT_EQ(virus.points, points[kind]);
    EXPECT_EQ(virus.damageRate, damages[kind]);
  }
}

TEST_F(GameControllerTest, PowerCountsComeFromTheRecord) {
  // Nine different counts, so two fields copied crosswise cannot pass unnoticed.
  LoadGame([](GameController& gc) {
    Level_Data& r = gc.level_Datas[0];
    r.playerHPowerHowManyTimes = 1;
    r.bombPowerHowManyTimes = 0;
    r.thundPowerHowManyTimes = 2;
    r.speedSlowPowerHowManyTimes = 3;
    r.shiedPowerHowManyTimes = 4;
    r.shootPowerHowManyTimes = 5;
    r.toxicPowerHowManyTimes = 6;
    r.rocketPowerHowManyTimes = 7;
    r.enemySpeedFastHowManyTimes = 8;
    r.generateConcurrentEnemies = 9;
  });
  const PowerManager& powers = *game().powers;
  EXPECT_EQ(powers.playerHPowerHowManyTimes, 1);
  EXPECT_EQ(powers.bombPowerHowManyTimes, 0);
  EXPECT_EQ(powers.thundPowerHowManyTimes, 2);
  EXPECT_EQ(powers.speedSlowPowerHowManyTimes, 3);
  EXPECT_EQ(powers.shieldPowerHowManyTimes, 4);
  EXPECT_EQ(powers.shootPowerHowManyTimes, 5);
  EXPECT_EQ(powers.toxicPowerHowManyTimes, 6);
  EXPECT_EQ(powers.rocketPowerHowManyTimes, 7);
  EXPECT_EQ(powers.enemySpeedFastHowManyTimes, 8);
  // The limit on concurrent viruses feeds three places: this field, the one below and the spawner.
  EXPECT_EQ(powers.toxicRandomNumber, 9);
  EXPECT_EQ(powers.concurrentEnemies, 9);
  EXPECT_EQ(game().spawner->concurrentEnemy, 9);
}

TEST_F(GameControllerTest, PowerScoresFollowTheTarget) {
  struct Case {
    int target;
    int maxScore;
    int twentyPer;
    int lowestTrigger;
    int highestTrigger;
  };
  // The figures fit integer division. For a target of 15, a tenth is 1 and a fifth is 3, which
  // gives 15 - 1 = 14 and 15 - 3 = 12, and triggers are drawn from 1 up to but not including 14.
  // Below 10 the tenth is 0, so the window starts at 0; a target of 0 leaves an empty window and
  // every trigger is 0.
  const Case cases[] = {
      {1000, 900, 800, 100, 899}, {15, 14, 12, 1, 13}, {10, 9, 8, 1, 8},
      {9, 9, 8, 0, 8},            {1, 1, 1, 0, 0},     {0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target));
    // Many seeds, so the draws reach both ends of narrow windows.
    int lowest = c.highestTrigger + 1;
    // Both extremes start on the far side of the window, so the first trigger drawn replaces them.
    int highest = c.lowestTrigger - 1;
    for (int seed = 0; seed < 12; ++seed) {
      Restart();
      platform::Random::Seed(static_cast<uint64_t>(seed));
      LoadGame([&](GameController& gc) { gc.level_Datas[0].totalPointsAchieve = c.target; });
      const PowerManager& p = *game().powers;
      EXPECT_EQ(p.maxScore, c.maxScore);
      EXPECT_EQ(p.Twenty_PerScore, c.twentyPer);
      // Seven triggers over twelve seeds make 84 draws for each target.
      for (int trigger : {p.thundRandomScore, p.speedSlowRandomScore, p.shieldRandomScore, p.shootRandomScore,
                          p.toxicRandomScore, p.rocketRandomScore, p.enemySpeedFastRandomScore}) {
        EXPECT_GE(trigger, c.lowestTrigger);
        EXPECT_LE(trigger, c.highestTrigger);
        lowest = std::min(lowest, trigger);
        highest = std::max(highest, trigger);
      }
    }
    // True for the targets 10, 1 and 0. The widest of these windows holds eight values, few enough
    // for 84 draws to reach both ends; in wider ones only the limits are checked.
    if (c.highestTrigger - c.lowestTrigger < 8) {
      EXPECT_EQ(lowest, c.lowestTrigger) << "the lower bound is drawn";
      EXPECT_EQ(highest, c.highestTrigger) << "the upper bound is excluded, the one below it drawn";
    }
  }
}

TEST_F(GameControllerTest, SpeedShiftChangesEveryRecordAfterTheGameTookItsSpeeds) {
  for (bool plush : {true, false}) {
    SCOPED_TRACE(plush ? "up" : "down");
    Restart();
    // valueChange turns the shift on, plush chooses its sign and value its size.
    LoadGame([&](GameController& gc) {
      gc.valueChange = true;
      gc.plush = plush;
      gc.value = 0.5f;
    });
    const float step = plush ? 0.5f : -0.5f;
    // The templates took their speeds before the table was shifted, so the shift shows only in the
    // records and not in the game being played.
    EXPECT_EQ(game().templates[0]->speed, fixtures::TestLevel(0).oneBigSilverSpeed) << "this game is unshifted";
    EXPECT_EQ(game().templates[9]->speed, fixtures::TestLevel(0).twoSmallSkySpeed);
    for (int index = 0; index < kLevels; ++index) {
      const Level_Data before = fixtures::TestLevel(index);
      const Level_Data& after = controller().level_Datas[static_cast<std::size_t>(index)];
      EXPECT_EQ(after.oneBigSilverSpeed, before.oneBigSilverSpeed + step);
      EXPECT_EQ(after.oneSmallSilverSpeed, before.oneSmallSilverSpeed + step);
      EXPECT_EQ(after.oneBigSkySpeed, before.oneBigSkySpeed + step);
      EXPECT_EQ(after.oneSmallSkySpeed, before.oneSmallSkySpeed + step);
      EXPECT_EQ(after.twoBigGreenSpeed, before.twoBigGreenSpeed + step);
      EXPECT_EQ(after.twoSmallGreenSpeed, before.twoSmallGreenSpeed + step);
      EXPECT_EQ(after.twoBigPinkSpeed, before.twoBigPinkSpeed + step);
      EXPECT_EQ(after.twoSmallPinkSpeed, before.twoSmallPinkSpeed + step);
      EXPECT_EQ(after.twoBigSkySpeed, before.twoBigSkySpeed + step);
      EXPECT_EQ(after.twoSmallSkySpeed, before.twoSmallSkySpeed + step);
      EXPECT_EQ(after.oneBigSilverPoint, before.oneBigSilverPoint) << "only speeds shift";
      EXPECT_EQ(after.oneBigSilverDamage, before.oneBigSilverDamage);
    }
  }
}

TEST_F(GameControllerTest, WithoutTheShiftTheTableStaysAsAuthored) {
  // A value alone must do nothing, since valueChange is not switched on here.
  LoadGame([](GameController& gc) { gc.value = 0.5f; });
  EXPECT_EQ(controller().level_Datas[2].twoSmallSkySpeed, fixtures::TestLevel(2).twoSmallSkySpeed);
}

// ---- Start ----

TEST_F(GameControllerTest, StartRaisesLetsGoLocksTheStartButtonAndMakesTheReviveAvailable) {
  // Stands for a revive already used, so the 0 expected at the end must come from the start click.
  Prefs::SetInt("AdsVideo", 1);
  LoadGame();
  // Switched off first, so finding it on afterwards proves that the click did it.
  game().player->rotationOnOff = false;
  EventProbe<> started(GameController::LetsGo);
  controller().LetsGo_GameStartClick();
  EXPECT_EQ(started.Count(), 1u);
  EXPECT_FALSE(game().mainPanel->lestStartGameBtn->interactable);
  EXPECT_TRUE(game().player->rotationOnOff);
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 0);
}

// ---- A passed level ----

TEST_F(GameControllerTest, APassShowsTheLevelJustPlayedAndStoresTheNextWithWrap) {
  struct Case {
    int level;
    int stored;
  };
  // The last index wraps round: passing level kLevels stores 0, and the game begins again with the
  // first level.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{kLevels - 1, 0}}) {
    SCOPED_TRACE("level index " + std::to_string(c.level));
    Restart();
    Prefs::SetInt("CurrentLevel", c.level);
    LoadGame();
    controller().Game_Over(true);
    // The panel and the preference differ on purpose: after index 0 the panel reads 1 for the
    // level just played, while the stored 1 is the index of the next.
    EXPECT_EQ(game().gameWinPanel->passedLevelTxt->text, std::to_string(c.level + 1));
    EXPECT_EQ(StoredLevel(), c.stored);
  }
}

TEST_F(GameControllerTest, APassSwapsThePanelsKeepsTheHighScoreAndResetsTheRevive) {
  Prefs::SetInt("AdsVideo", 1);
  Prefs::SetInt("HighScore", 200);
  LoadGame();
  controller().LetsGo_GameStartClick();
  // Set again because the start click has just cleared it; without this the 0 checked below would
  // prove nothing about the pass.
  Prefs::SetInt("AdsVideo", 1);
  game().hud->OnCanvas();
  // Beats the stored 200 and carries a fraction: the high score is a whole number and the rest is
  // cut off, as rounding would give 1001.
  game().player->totalPoints = 1000.75f;
  EventProbe<> ended(GameController::Gameover);

  controller().Game_Over(true);
  EXPECT_EQ(ended.Count(), 1u);
  EXPECT_FALSE(game().player->rotationOnOff);
  EXPECT_FALSE(Shown(game().hud->levelFillBarCanvas));
  EXPECT_TRUE(Shown(game().gameWinPanel->gameWinCanvas));
  EXPECT_FALSE(Shown(game().adsPanel->adsCanvas));
  EXPECT_EQ(Prefs::GetInt("HighScore"), 1000);
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 0);
  EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
}

TEST_F(GameControllerTest, AfterAPassFurtherEndsOnlyStopThePowers) {
  LoadGame();
  controller().Game_Over(true);
  // Attached after the first pass, so it counts only what later ends raise, which must be nothing.
  EventProbe<> ended(GameController::Gameover);
  Prefs::SetInt("AdsVideo", 1);
  // A marker that any further write to the panel would replace.
  game().gameWinPanel->passedLevelTxt->text = "untouched";

  game().powers->thundPowerActive = true;
  controller().Game_Over(true);
  EXPECT_FALSE(game().powers->thundPowerActive) << "the powers stop on every end";
  // Armed once more, because the call before has cleared it and the loss has to be checked by
  // itself.
  game().powers->thundPowerActive = true;
  controller().Game_Over(false);
  EXPECT_FALSE(game().powers->thundPowerActive);
  EXPECT_EQ(ended.Count(), 0u);
  EXPECT_EQ(StoredLevel(), 1) << "advanced once";
  EXPECT_EQ(Prefs::GetInt("RateUs"), 1);
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 1);
  EXPECT_EQ(game().gameWinPanel->passedLevelTxt->text, "untouched");
  EXPECT_FALSE(Shown(game().adsPanel->adsCanvas)) << "no revive offer behind the passed level";
  EXPECT_FALSE(Shown(game().gameOverPanel->gameOverCanvas));
}

// ---- A lost game and the revive ----

TEST_F(GameControllerTest, ALossOpensTheOfferAndLeavesTheGuardArmed) {
  LoadGame();
  controller().LetsGo_GameStartClick();
  EventProbe<> ended(GameController::Gameover);
  Lose();
  EXPECT_EQ(ended.Count(), 1u);
  EXPECT_TRUE(game().adsPanel->IsOfferOpen());
  EXPECT_TRUE(Shown(game().adsPanel->adsCanvas));
  EXPECT_FALSE(game().player->rotationOnOff);
  EXPECT_EQ(StoredLevel(), 0) << "a loss keeps the level";
  EXPECT_EQ(Prefs::GetInt("RateUs"), 0);

  // Unlike a pass, a loss may be followed by another end that is handled in full; a revived game
  // depends on this to be able to end again.
  controller().Game_Over(false);
  EXPECT_EQ(ended.Count(), 2u) << "a loss does not close the guard";
}

TEST_F(GameControllerTest, AReviveKeepsTheScoreEmptiesTheArenaAndRaisesLetsGo) {
  LoadGame();
  controller().LetsGo_GameStartClick();
  Lose();
  // Clearing the arena raises its event only while the spawner counts live viruses; with 0 here
  // the probe below would stay empty.
  game().spawner->counter = 2;
  // An empty life makes the refill to 100 visible.
  game().player->playerLife = 0;
  game().powers->thundPowerActive = true;
  EventProbe<> started(GameController::LetsGo);
  EventProbe<> cleared(GameController::ReplayDestroyEnemy);

  // Called directly, without a video. It works only because Lose has left the offer open.
  controller().LestGo_AdsViewClick();
  EXPECT_FALSE(game().powers->thundPowerActive) << "the powers are stopped";
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 1);
  EXPECT_TRUE(game().player->rotationOnOff);
  EXPECT_FALSE(game().adsPanel->IsOfferOpen());
  EXPECT_FALSE(Shown(game().adsPanel->adsCanvas));
  EXPECT_EQ(cleared.Count(), 1u);
  EXPECT_EQ(started.Count(), 1u);
  EXPECT_EQ(game().player->playerLife, 100);
  EXPECT_EQ(game().player->totalPoints, 300);
  EXPECT_FALSE(Shown(game().gameOverPanel->gameOverCanvas));

  Frames(700);  // long past the countdown: the stopped offer never closes to game over
  EXPECT_FALSE(Shown(game().gameOverPanel->gameOverCanvas));
}

TEST_F(GameControllerTest, ASecondLossAfterAReviveGoesStraightToGameOverUntilANewGame) {
  LoadGame();
  controller().LetsGo_GameStartClick();
  Lose();
  // The revive stores AdsVideo as 1, which is what sends the next loss past the offer; a start
  // click sets it back to 0.
  controller().LestGo_AdsViewClick();

  Lose();
  EXPECT_FALSE(game().adsPanel->IsOfferOpen());
  EXPECT_FALSE(Shown(game().adsPanel->adsCanvas));
  EXPECT_TRUE(Shown(game().gameOverPanel->gameOverCanvas));
  EXPECT_EQ(game().gameOverPanel->getScoreTxt->text, "300");

  controller().LetsGo_GameStartClick();
  Lose();
  EXPECT_TRUE(game().adsPanel->IsOfferOpen()) << "a new game offers the revive again";
}

TEST_F(GameControllerTest, ARewardWithNoOfferOpenIsIgnored) {
  LoadGame();
  controller().LetsGo_GameStartClick();
  EventProbe<> started(GameController::LetsGo);

  // No offer is open during play, so the call must return without spending the revive or raising
  // LetsGo.
  controller().LestGo_AdsViewClick();  // while playing
  EXPECT_EQ(started.Count(), 0u);
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 0);

  Lose();
  // The countdown takes about 600 frames, and the few extra ones let it close the offer.
  Frames(610);  // the countdown runs out and closes to game over
  ASSERT_TRUE(Shown(game().gameOverPanel->gameOverCanvas));
  game().player->rotationOnOff = false;
  controller().LestGo_AdsViewClick();  // a late reward
  EXPECT_EQ(started.Count(), 0u);
  EXPECT_EQ(Prefs::GetInt("AdsVideo"), 0);
  EXPECT_FALSE(game().player->rotationOnOff);
  EXPECT_TRUE(Shown(game().gameOverPanel->gameOverCanvas));
}

// ---- Clearing the arena and the relays ----

TEST_F(GameControllerTest, ReplayLogsAndRaisesOnlyWithLiveViruses) {
  LoadGame();
  fixtures::EventProbe<> cleared(GameController::ReplayDestroyEnemy);
  // A second listener beside the probe, logging from inside the raise so its place between the two
  // lines can be seen. The address of the probe's list serves as a key of its own.
  GameController::ReplayDestroyEnemy.Add(&cleared.raises, [] { platform::Log::Info("raised"); });
  // Three viruses still mean one raise; the number matters only as zero or more.
  for (int live : {0, 1, 3}) {
    SCOPED_TRACE(std::to_string(live) + " live");
    platform::Log::Clear();
    cleared.raises.clear();
    game().spawner->counter = live;
    controller().Replay_DestroyEnemy();
    if (live == 0) {
      EXPECT_TRUE(ReplayLines().empty());
      EXPECT_EQ(cleared.Count(), 0u);
    } else {
      EXPECT_EQ(ReplayLines(), (std::vector<std::string>{"Hellloo1111111111111111111", "raised",
                                                          "Hellloo2222222222222222222"}));
      EXPECT_EQ(cleared.Count(), 1u);
    }
  }
  // Added by hand, so it is removed by hand; on a static event it would otherwise go on logging
  // after this test.
  GameController::ReplayDestroyEnemy.Remove(&cleared.raises);
}

TEST_F(GameControllerTest, CollectingPointsNeedsALiveVirus) {
  LoadGame();
  EventProbe<> collected(GameController::ColllectEnemyPoints);
  // The same gate as for clearing the arena: no live virus, no event.
  game().spawner->counter = 0;
  controller().CollectThePointOfEnemy();
  EXPECT_EQ(collected.Count(), 0u);
  game().spawner->counter = 1;
  controller().CollectThePointOfEnemy();
  EXPECT_EQ(collected.Count(), 1u);
}

TEST_F(GameControllerTest, RelaysRaiseTheirEventWithTheirArguments) {
  LoadGame();
  EventProbe<> coatsOn(GameController::ThundPowerCoatCreates);
  EventProbe<> coatsOff(GameController::ThundPowerCoatDestroys);
  EventProbe<int32_t> toxicStart(GameController::EnemyToxicsStart);
  EventProbe<int32_t> toxicEnd(GameController::EnemyToxicsEnd);
  EventProbe<platform::Handle<platform::GameObject>> rockets(GameController::RocketFires);
  EventProbe<float, int32_t> faster(GameController::EnemySpeedFasts);

  controller().ThundPowerCoatInstantiate();
  controller().ThundPowerCoatAllDestroy();
  // Start and end get different numbers, so a relay that raised the other's event or passed a
  // fixed value would show.
  controller().EnemyToxic_To_Player_Start(2);
  controller().EnemyToxic_To_Player_End(3);
  controller().RocketFireToEnemy();
  controller().EnemySpeedIncrease(1.7f, 4);

  EXPECT_EQ(coatsOn.Count(), 1u);
  EXPECT_EQ(coatsOff.Count(), 1u);
  EXPECT_EQ(toxicStart.raises, (std::vector<std::tuple<int32_t>>{{2}}));
  EXPECT_EQ(toxicEnd.raises, (std::vector<std::tuple<int32_t>>{{3}}));
  ASSERT_EQ(rockets.Count(), 1u);
  // The call takes no argument; the controller itself adds the player's centre object to the
  // event.
  EXPECT_EQ(std::get<0>(rockets.raises[0]), game().player->playerCenterPostion);
  EXPECT_EQ(faster.raises, (std::vector<std::tuple<float, int32_t>>{{1.7f, 4}}));
}

// ---- Leaving ----

TEST_F(GameControllerTest, NextLoadsTheBootSceneWhichLoadsTheMainSceneAgain) {
  LoadGame();
  controller().NextClick();
  // The click only asks for the change, and the next frame carries it out.
  Frames(1);
  EXPECT_TRUE(engine().scenes().IsLoaded(kBootSceneName));
  EXPECT_FALSE(engine().scenes().IsLoaded(kMainSceneName));
  // The boot wait takes 90 frames at full game speed, and the other five are a margin.
  Frames(95);
  EXPECT_TRUE(engine().scenes().IsLoaded(kMainSceneName));
}

TEST_F(GameControllerTest, HomeFromThePauseRestoresGameTimeSoTheBootWaitEnds) {
  LoadGame();
  controller().LetsGo_GameStartClick();
  // Pausing sets the time scale to 0. The boot scene waits in game time, so if the scale stayed
  // there on the way home, the main scene would never be loaded.
  game().hud->TimeScale_Zero();
  ASSERT_EQ(platform::Time::TimeScale(), 0);
  controller().HomeClick();
  EXPECT_EQ(platform::Time::TimeScale(), 1);
  Frames(1);
  ASSERT_TRUE(engine().scenes().IsLoaded(kBootSceneName));
  Frames(95);
  EXPECT_TRUE(engine().scenes().IsLoaded(kMainSceneName));
}

}  // namespace
