#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"
#include "platform/rendering/texture.h"

enum class PowerKind : std::size_t;
class RocketFirePower;
struct PowerRow;
class ToxicThrow;

// The power scheduler: places a pickup when the score passes a power's trigger (or the
// character's life falls low), removes uncollected pickups after a lifetime in real seconds,
// and owns every power routine, so one stop at game over or revive reaches all of them. It never
// touches a virus itself: what the viruses do goes through the game controller's events.
class PowerManager : public platform::Behaviour {
 public:
  platform::Handle<platform::GameObject> powerTimerPrefab;
  int32_t powerCollectTime = 7;
  float radius = 2;
  std::vector<platform::Handle<platform::GameObject>> powerPostion;

  platform::Handle<platform::GameObject> thundPowerPrefab;
  platform::Handle<platform::GameObject> bombPowerPrefab;
  platform::Handle<platform::GameObject> speedSlowPowerPrefab;
  platform::Handle<platform::GameObject> shieldPowerPrefab;
  platform::Handle<platform::GameObject> shootPowerPrefab;
  platform::Handle<platform::GameObject> toxicPowerPrefab;
  platform::Handle<platform::GameObject> playerHPowerPrefab;
  platform::Handle<platform::GameObject> rocketPowerPrefab;

  int32_t thundPowerTimer = 5;
  int32_t bombPowerTimer = 5;
  int32_t speedSlowPowerTimer = 5;
  int32_t shieldPowerTimer = 10;
  int32_t shootPowerTimer = 10;
  int32_t toxicPowerTimer = 10;
  int32_t playerHPowerTimer = 5;
  int32_t rocketPowerTimer = 5;

  platform::Handle<platform::GameObject> thundPower;
  platform::Handle<platform::GameObject> shieldCoat;
  platform::Handle<platform::GameObject> toxicThrowPrefab;
  platform::Handle<platform::GameObject> healthPartical;
  platform::Handle<platform::GameObject> rocketFirePower;
  // The picture on each power's countdown badge, by the power's name ("Thund", "Shied", ...).
  std::map<std::string, std::shared_ptr<platform::Texture>> badgeIcons;

  // Written by the level set-up.
  int32_t maxScore = 0;
  int32_t Twenty_PerScore = 0;
  int32_t thundRandomScore = 0;
  int32_t thundPowerHowManyTimes = 0;
  int32_t bombPowerHowManyTimes = 0;
  int32_t speedSlowRandomScore = 0;
  int32_t speedSlowPowerHowManyTimes = 0;
  int32_t shieldRandomScore = 0;
  int32_t shieldPowerHowManyTimes = 0;
  int32_t shootRandomScore = 0;
  int32_t shootPowerHowManyTimes = 0;
  int32_t toxicRandomScore = 0;
  int32_t toxicPowerHowManyTimes = 0;
  int32_t playerHPowerHowManyTimes = 0;
  int32_t rocketRandomScore = 0;
  int32_t rocketPowerHowManyTimes = 0;
  int32_t enemySpeedFastRandomScore = 0;
  int32_t enemySpeedFastHowManyTimes = 0;
  int32_t toxicRandomNumber = 0;
  int32_t concurrentEnemies = 0;

  // Every pickup placed this game; gone ones stay and are skipped.
  std::vector<platform::Handle<platform::GameObject>> destroyGameObjectList;
  bool thundPowerActive = false;
  bool bombPowerActive = false;
  bool speedSlowPowerActive = false;
  bool shieldPowerActive = false;
  bool shootPowerActive = false;
  bool toxicPowerActive = false;
  bool playerHPowerActive = false;
  bool rocketPowerActive = false;
  bool shootStart = false;
  platform::Handle<platform::GameObject> shieldCoatObj;
  int32_t random = 0;
  platform::RoutineHandle Start_Stop_Toxic_Timer;
  int32_t randomEnemy = 0;

  // Placement checks after a tablet kill, called in this order with the score after the kill.
  void ThundPower(int32_t points);
  void BombPower(int32_t points);
  void SpeedSlow_Power(int32_t points);
  void Shield_Power(int32_t points);
  void Shoot_Power(int32_t points);
  void Toxic_Power(int32_t points);
  void Rocket_Power(int32_t points);
  void Enemy_Speed_Fast_Power(int32_t points);
  // After a hit that found the character alive, with the life left.
  void Player_Health_Power(float playerLife);

  void PowerAdd(platform::Handle<platform::GameObject> pickup);
  void PowerDestroy(const std::vector<platform::Handle<platform::GameObject>>& objects);
  // A pickup's lifetime, in real seconds so it runs out during a pause too.
  platform::Routine General_Timer(int32_t timing, platform::Handle<platform::GameObject> destroy,
                                  std::string powerName);
  void ResetActive(const std::string& nameOfPower);

  // Ends every pickup lifetime and every run at once, undoing what the cut-short runs changed.
  void StopAllCoroutine();
  // The toxic thrower died: its run ends here, without the end event.
  void EnemyDestroyAtStop_Cor();

  void Speed_Slow();
  platform::Routine SpeedSlow_Timer(int32_t timing, float playerSpeed);
  void Shield();
  platform::Routine Shield_Timer(int32_t timing);
  void Shield_Coat_Create();
  void Shield_Coat_Destroy();
  void Shoot();
  platform::Routine Shoot_Timer(int32_t timing);
  void Toxic();
  platform::Routine Toxic_Timer(int32_t timing);
  // The thrower's projectile; the caller launches it.
  platform::Handle<ToxicThrow> EnemyThowToxic();
  void Player_Health();
  platform::Routine Player_Health_Timer(int32_t timing);
  // A thunder coat worn by the given virus.
  platform::Handle<platform::GameObject> Enemy_Coat_Create(platform::Transform& enemyPostion);

  void Thund_Create();
  platform::Routine Powers_Timer(int32_t timing);
  void Bomb_Blast();
  platform::Routine Bomb_Timer(int32_t timing);
  void Rocket();
  platform::Routine Rocket_Timer(int32_t timing);
  // A rocket for the virus that asks; the virus aims it at itself.
  platform::Handle<RocketFirePower> RocketFirePower_Ins();
  // A rocket strike pays the target's points; the placement checks wait for the next tablet kill.
  void RocketDestroy(float enemyPoints, platform::Transform& enemyPostion);

 private:
  // What a running badge run has put into the scene, so a stop can take it away again.
  struct PowerRun {
    int key = 0;
    platform::Handle<platform::GameObject> badge;
    platform::Handle<platform::GameObject> effect;  // shield coat or healing effect
  };
  struct RunSteps {
    std::function<void(PowerRun&)> start;
    std::function<void()> perSecond;
    std::function<void(const PowerRun&)> end;
  };

  void OnStart() override { ClearActiveFlags(); }

  void ClearActiveFlags();
  bool ScoreAllows(int32_t count, bool active, int32_t points, int32_t trigger) const;
  void PlaceOnScore(const PowerRow& power, int32_t points);
  void PlacePickup(const PowerRow& power);
  // The countdown every badge run shares: start, then each real second the run's step and the
  // seconds left on the badge, then the badge goes and the run's end steps follow.
  platform::Routine BadgeCountdown(int32_t timing, PowerKind power, RunSteps steps);
  platform::Handle<platform::GameObject> CreateBadge(PowerKind power);
  // Bomb and rocket show no badge: their flag just stays set a while after the blast or volley.
  platform::Routine ClearAfter(int32_t timing, bool PowerManager::*flag);
  static void ShowSeconds(const platform::Handle<platform::GameObject>& badge, int32_t seconds);
  void UndoRuns();
  static void UndoRun(const PowerRun& run);
  void StartSlow(float playerSpeed);

  std::map<int, PowerRun> runs_;
  int nextRunKey_ = 1;
  int toxicRunKey_ = 0;
  // Overlapping slow runs all restore the force found before the first of them.
  int slowRuns_ = 0;
  float forceBeforeSlow_ = 0;
  // The double shot lasts until the last overlapping shoot run ends.
  int shootRuns_ = 0;
  // Likewise the viruses stay frozen until the last overlapping thunder run ends.
  int thunderRuns_ = 0;
};
