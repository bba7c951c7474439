/*
 * Carries one game from scene creation to its end. OnCreate settles which level is stored, OnStart
 * copies that level's record into the player, the virus templates, the power manager and the
 * spawner, and the click handlers and Game_Over then move the game on by raising static events.
 * OnCreate must come before OnStart, which indexes the table with the level checked there.
 * lossPending_ and Game_Over_OneTime decide which endings still count, while the stored
 * preferences carry the level from one scene load to the next.
 */
#include "flow/game_controller.h"

#include <algorithm>
#include <string>

#include "data/pref_keys.h"
#include "data/scene_names.h"
#include "flow/script_manger.h"
#include "platform/objects/log.h"
#include "platform/storage/prefs.h"
#include "platform/objects/random.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/ads_panel.h"
#include "ui/audio_manger.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"
#include "viruses/generate_virus.h"

namespace {


// A virus kind: its template and the record fields that carry its name. Small kinds keep the
// damage their template was made with.
struct VirusKind {
  // Members are named by pointer, so one constant table works for the controller's handles and for
  // whichever record is being read or shifted.
  platform::Handle<Enemy> GameController::*templ;
  float Level_Data::*speed;
  int32_t Level_Data::*points;
  // Null for the small kinds, so test it before use.
  float Level_Data::*damage;
};

using GC = GameController;
using LD = Level_Data;
const VirusKind kVirusKinds[] = {
    {&GC::oneBigSilver, &LD::oneBigSilverSpeed, &LD::oneBigSilverPoint, &LD::oneBigSilverDamage},
    {&GC::oneSmallSilver, &LD::oneSmallSilverSpeed, &LD::oneSmallSilverPoint, nullptr},
    {&GC::oneBigSky, &LD::oneBigSkySpeed, &LD::oneBigSkyPoint, &LD::oneBigSkyDamage},
    {&GC::oneSmallSky, &LD::oneSmallSkySpeed, &LD::oneSmallSkyPoint, nullptr},
    {&GC::twoBigGreen, &LD::twoBigGreenSpeed, &LD::twoBigGreenPoint, &LD::twoBigGreenDamage},
    {&GC::twoSmallGreen, &LD::twoSmallGreenSpeed, &LD::twoSmallGreenPoint, nullptr},
    {&GC::twoBigPink, &LD::twoBigPinkSpeed, &LD::twoBigPinkPoint, &LD::twoBigPinkDamage},
    {&GC::twoSmallPink, &LD::twoSmallPinkSpeed, &LD::twoSmallPinkPoint, nullptr},
    {&GC::twoBigSky, &LD::twoBigSkySpeed, &LD::twoBigSkyPoint, &LD::twoBigSkyDamage},
    {&GC::twoSmallSky, &LD::twoSmallSkySpeed, &LD::twoSmallSkyPoint, nullptr},
};

// trunc(T x k) in single precision, as the trigger window is defined.
int32_t TruncatedShare(int32_t total, float share) {
  // The cast drops the fraction: 105 points with a share of 0.1 give 10.5, hence 10.
  return static_cast<int32_t>(static_cast<float>(total) * share);
}

}  // namespace

void GameController::OnCreate() {
  controller = this;
  platform::LoadSceneAdditive(GoogleMobileAdsDemoScript::Instance->GetMap());
  // The setting counts levels from 1 and the store from 0, so 3 is stored as 2. It is written
  // before the read below, so a setting outside the table goes through the same range check as any
  // stored value.
  if (setLevelBool) platform::Prefs::SetInt(pref_keys::kCurrentLevel, setLevelForTemp - 1);
  currentLevel = platform::Prefs::GetInt(pref_keys::kCurrentLevel);
  if (!level_Datas.empty()) {
    // A stored index without a record (an older, longer table; a hand-edited store) starts the
    // player from the first level again, and says so.
    if (currentLevel < 0 || currentLevel >= static_cast<int32_t>(level_Datas.size())) {
      platform::Log::Info("Stored level " + std::to_string(currentLevel + 1) + " is outside the level table; playing level 1");
      platform::Prefs::SetInt(pref_keys::kCurrentLevel, 0);
      currentLevel = 0;
    }
  }
  ScriptManger::Require(&ScriptManger::levelFillBarPanel).Level("Level " + std::to_string(currentLevel + 1));
}

void GameController::OnEnable() {
  if (auto* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->RewardArrived.Add(this, &GameController::LestGo_AdsViewClick);
}

void GameController::OnDisable() {
  // Takes the same object and method that OnEnable added, so a disabled controller no longer hears
  // rewards.
  if (auto* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->RewardArrived.Remove(this, &GameController::LestGo_AdsViewClick);
}

void GameController::OnStart() {
  ScriptManger::Require(&ScriptManger::mainPanel).HighScoreView();
  // Without a table there is no record to copy, and the player, templates and managers keep the
  // values they were built with.
  if (level_Datas.empty()) return;
  // OnCreate has already forced currentLevel into the table's range, so the index needs no check
  // here. The record is copied, not referenced.
  currentLevelData = level_Datas[static_cast<std::size_t>(currentLevel)];
  SetData();
  if (valueChange) ShiftSpeeds();
}

void GameController::SetData() {
  const Level_Data& record = currentLevelData;
  const int32_t total = record.totalPointsAchieve;
  playerScript->fireRate = record.fireRatePlayer;
  playerScript->targetPoints = total;
  for (const VirusKind& kind : kVirusKinds) (this->*kind.templ)->speed = record.*kind.speed;
  for (const VirusKind& kind : kVirusKinds) (this->*kind.templ)->points = record.*kind.points;
  for (const VirusKind& kind : kVirusKinds)
    if (kind.damage != nullptr) (this->*kind.templ)->damageRate = record.*kind.damage;

  // The trigger scores are drawn in the table's order, then the speed-up's, so a seed gives the
  // same level every time.
  PowerManager& powers = ScriptManger::Require(&ScriptManger::powerManager);
  // Leaves the last tenth of the target free: a target of 200 gives 180.
  powers.maxScore = Max_Score(total);
  for (const PowerRow& power : PowerTable()) {
    if (power.trigger == PowerTrigger::DrawnScore) powers.*power.triggerScore = Random_Score_For_Max_Min(total);
    // This score is computed, not drawn, so such a row uses up no random number and does not shift
    // the draws after it.
    if (power.trigger == PowerTrigger::LateScore) powers.*power.triggerScore = Point_Twenty_Per(total);
    powers.*power.count = record.*power.record().count;
  }
  powers.enemySpeedFastRandomScore = Random_Score_For_Max_Min(total);
  powers.enemySpeedFastHowManyTimes = record.enemySpeedFastHowManyTimes;
  // One record field feeds both of these and the spawner's concurrentEnemy below, so the three
  // start out equal.
  powers.toxicRandomNumber = record.generateConcurrentEnemies;
  powers.concurrentEnemies = record.generateConcurrentEnemies;

  GenerateVirus& spawner = ScriptManger::Require(&ScriptManger::generateVirus);
  spawner.generateTime = record.enemiesGenerateTime;
  spawner.concurrentEnemy = record.generateConcurrentEnemies;
}

void GameController::ShiftSpeeds() {
  // The sign comes from plush: a value of 0.5 adds 0.5 when it is set and subtracts 0.5 when it is
  // not.
  const float step = plush ? value : -value;
  for (Level_Data& record : level_Datas)
    for (const VirusKind& kind : kVirusKinds) record.*kind.speed += step;
}

// Built from Min_Score, so the margin at the top always equals the one at the bottom: for 205
// points the bounds are 20 and 185.
int32_t GameController::Max_Score(int32_t totalPoint) { return totalPoint - Min_Score(totalPoint); }

int32_t GameController::Min_Score(int32_t totalPoint) { return TruncatedShare(totalPoint, 0.1f); }

int32_t GameController::Random_Score_For_Max_Min(int32_t totalPoint) {
  return platform::Random::Range(Min_Score(totalPoint), Max_Score(totalPoint));
}

// Truncating the fifth rounds the result up: 200 points give 160, and 7 points give 7 - 1 = 6.
int32_t GameController::Point_Twenty_Per(int32_t totalPoint) {
  return totalPoint - TruncatedShare(totalPoint, 0.2f);
}

void GameController::LetsGo_GameStartClick() {
  LetsGo.Raise();
  ScriptManger::Require(&ScriptManger::mainPanel).lestStartGameBtn->interactable = false;
  playerScript->rotationOnOff = true;
  // Cleared for a fresh game; an accepted reward sets it to 1 and a win clears it again.
  platform::Prefs::SetInt(pref_keys::kAdsVideo, 0);
}

void GameController::LestGo_AdsViewClick() {
  AdsPanel& offer = ScriptManger::Require(&ScriptManger::adsPanel);
  // A reward after the countdown closed would revive the game behind the game-over panel.
  if (!offer.IsOfferOpen()) return;
  platform::Prefs::SetInt(pref_keys::kAdsVideo, 1);
  playerScript->rotationOnOff = true;
  offer.OffCanvas();
  offer.StopAll();
  // Must be cleared for the revived game to be winnable, since Game_Over ignores a win while a
  // loss is pending.
  lossPending_ = false;
  // The viruses left from the lost round are told to go before LetsGo starts play again.
  Replay_DestroyEnemy();
  LetsGo.Raise();
  playerScript->PlayerHelthReset();
  ScriptManger::Require(&ScriptManger::powerManager).StopAllCoroutine();
}

void GameController::Game_Over(bool win) {
  ScriptManger& registry = ScriptManger::Require();
  // Comes before the checks below, so the power routines stop even when the call is otherwise
  // ignored.
  registry.powerManager->StopAllCoroutine();
  // True until a win clears it, after which later calls end here. A loss leaves it set, so a
  // revived game can end again.
  if (!Game_Over_OneTime) return;
  // A tablet still in flight after a loss must not pass the level over the revive offer.
  if (win && lossPending_) return;
  if (win) {
    Game_Over_OneTime = false;
    playerScript->rotationOnOff = false;
    registry.gameWinPanel->PassedLevel(currentLevel + 1);
    registry.levelFillBarPanel->OffCanvas();
    registry.gameWinPanel->OnCanvas();
    registry.mainPanel->HighScoreSet(playerScript->totalPoints);
    AudioManger::instance->Win_Audio();
    platform::Prefs::SetInt(pref_keys::kAdsVideo, 0);
    // Moves the stored level only; currentLevel still names the level just passed.
    AdvanceStoredLevel();
    registry.rateUsPanel->OnCanvas();
  } else {
    lossPending_ = true;
    registry.adsPanel->OnCanvas();
    playerScript->rotationOnOff = false;
    AudioManger::instance->Over_Audio();
  }
  // Raised last for both outcomes, so listeners find the panels switched and, after a win, the
  // next level already stored.
  Gameover.Raise();
}

void GameController::AdvanceStoredLevel() {
  int32_t stored = platform::Prefs::GetInt(pref_keys::kCurrentLevel);
  // Converted to a signed number before subtracting, so an empty table gives -2 and the stored
  // level becomes 0. With ten levels this is 8: a stored 8 moves on to 9, and 9 wraps round to 0.
  int32_t lastButOne = static_cast<int32_t>(level_Datas.size()) - 2;
  platform::Prefs::SetInt(pref_keys::kCurrentLevel, stored <= lastButOne ? stored + 1 : 0);
}

int GameController::LiveViruses() const { return ScriptManger::Require(&ScriptManger::generateVirus).counter; }

void GameController::Replay_DestroyEnemy() {
  // With no virus counted as live the event is not raised at all.
  if (LiveViruses() < 1) return;
  platform::Log::Info("Hellloo1111111111111111111");
  ReplayDestroyEnemy.Raise();
  platform::Log::Info("Hellloo2222222222222222222");
}

// The level to play next is not passed along: the next controller reads it from the store in
// OnCreate.
void GameController::NextClick() { platform::LoadScene(kBootSceneName); }

void GameController::HomeClick() {
  // The boot scene waits in game time, so a paused game must not reach it paused.
  platform::Time::SetTimeScale(1);
  platform::LoadScene(kBootSceneName);
}

void GameController::ThundPowerCoatInstantiate() { ThundPowerCoatCreates.Raise(); }

void GameController::ThundPowerCoatAllDestroy() { ThundPowerCoatDestroys.Raise(); }

void GameController::CollectThePointOfEnemy() {
  if (LiveViruses() >= 1) ColllectEnemyPoints.Raise();
}

void GameController::EnemyToxic_To_Player_Start(int32_t random) { EnemyToxicsStart.Raise(random); }

void GameController::EnemyToxic_To_Player_End(int32_t random) { EnemyToxicsEnd.Raise(random); }

// Listeners get a handle to the object, not a fixed position, read from the player at the moment
// of firing.
void GameController::RocketFireToEnemy() { RocketFires.Raise(playerScript->playerCenterPostion); }

void GameController::EnemySpeedIncrease(float speed, int32_t randomNo) { EnemySpeedFasts.Raise(speed, randomNo); }
