#pragma once
#include <cstdint>
#include <vector>

#include "data/level_data.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/event.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"

class Enemy;
class Player;

// Runs one game from the main menu to its end: sets up the stored level, starts, revives and
// ends the game, advances the stored level, and owns the ten events through which it (and the
// power scheduler) reach the character, the spawner and every live virus at once.
class GameController : public platform::Behaviour {
 public:
  using StartGame = platform::Event<>;
  using GameOver = platform::Event<>;
  using ReplayDestroy = platform::Event<>;
  using ThundPowerCoatCreate = platform::Event<>;
  using ThundPowerCoatDestroy = platform::Event<>;
  using ColllectEnemyPoint = platform::Event<>;
  using EnemyToxic = platform::Event<int32_t>;
  using EnemyToxicEnd = platform::Event<int32_t>;
  using RocketFire = platform::Event<platform::Handle<platform::GameObject>>;
  using EnemySpeedFast = platform::Event<float, int32_t>;

  static inline StartGame LetsGo;
  static inline GameOver Gameover;
  static inline ReplayDestroy ReplayDestroyEnemy;
  static inline ThundPowerCoatCreate ThundPowerCoatCreates;
  static inline ThundPowerCoatDestroy ThundPowerCoatDestroys;
  static inline ColllectEnemyPoint ColllectEnemyPoints;
  static inline EnemyToxic EnemyToxicsStart;
  static inline EnemyToxicEnd EnemyToxicsEnd;
  static inline RocketFire RocketFires;
  static inline EnemySpeedFast EnemySpeedFasts;

  bool setLevelBool = false;
  int32_t setLevelForTemp = 0;  // 1-based
  std::vector<Level_Data> level_Datas;
  Level_Data currentLevelData;
  int32_t currentLevel = 0;
  platform::Handle<Player> playerScript;
  platform::Handle<Enemy> oneBigSilver;
  platform::Handle<Enemy> oneSmallSilver;
  platform::Handle<Enemy> oneBigSky;
  platform::Handle<Enemy> oneSmallSky;
  platform::Handle<Enemy> twoBigGreen;
  platform::Handle<Enemy> twoSmallGreen;
  platform::Handle<Enemy> twoBigPink;
  platform::Handle<Enemy> twoSmallPink;
  platform::Handle<Enemy> twoBigSky;
  platform::Handle<Enemy> twoSmallSky;
  bool valueChange = false;
  bool plush = false;
  float value = 0;

 private:
  bool Game_Over_OneTime = true;
  bool lossPending_ = false;

 public:
  static inline platform::Handle<GameController> controller;

  void LetsGo_GameStartClick();
  // The reward of a rewarded video; ignored unless the revive offer is open.
  void LestGo_AdsViewClick();
  void Game_Over(bool win);
  // From a loss until a revive: the game can no longer be passed nor earn points.
  bool LossPending() const { return lossPending_; }
  void Replay_DestroyEnemy();
  void NextClick();
  void HomeClick();
  void ThundPowerCoatInstantiate();
  void ThundPowerCoatAllDestroy();
  void CollectThePointOfEnemy();
  void EnemyToxic_To_Player_Start(int32_t random);
  void EnemyToxic_To_Player_End(int32_t random);
  void RocketFireToEnemy();
  void EnemySpeedIncrease(float speed, int32_t randomNo);

 private:
  void OnCreate() override;
  void OnStart() override;
  // The ad service's reward reaches the controller while it is enabled.
  void OnEnable() override;
  void OnDisable() override;

  void SetData();
  void ShiftSpeeds();
  void AdvanceStoredLevel();
  int LiveViruses() const;
  static int32_t Max_Score(int32_t totalPoint);
  static int32_t Min_Score(int32_t totalPoint);
  static int32_t Random_Score_For_Max_Min(int32_t totalPoint);
  static int32_t Point_Twenty_Per(int32_t totalPoint);
};
