/*
 * Places power pickups when score or life allows it, and runs the powers they start. A placement
 * sets the power's active flag, drops a pickup near an anchor and starts a timer that later
 * removes it. Powers that last go through BadgeCountdown, which records the run in runs_, shows
 * its badge and calls the start, per-second and end steps given to it. Bomb and rocket act at once
 * and only clear their flag later. A run stopped from outside never reaches its end step, so
 * StopAllCoroutine and EnemyDestroyAtStop_Cor clean up in its place.
 */
#include "powers/power_manager.h"

#include <utility>

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/log.h"
#include "platform/objects/math.h"
#include "platform/objects/random.h"
#include "platform/objects/scene.h"
#include "player/player.h"
#include "powers/power_table.h"
#include "powers/rocket_fire_power.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/power_timer.h"
#include "viruses/toxic_throw.h"

namespace {

constexpr float kSlowDivisor = 2.5f;
constexpr float kSpeedUpFactor = 1.7f;
constexpr int kSpeedUpDraws = 3;
constexpr float kLowLife = 40;
constexpr int32_t kHealPerSecond = 5;

// Badges, coats and pickups may already have been destroyed elsewhere; an empty handle is simply
// passed over.
void Discard(const platform::Handle<platform::GameObject>& object) {
  if (platform::GameObject* alive = object.Get()) platform::Destroy(*alive);
}

// The behaviour of a fresh copy of `prefab`; none when the scene gave no template.
template <class T>
platform::Handle<T> CopyOf(const platform::Handle<platform::GameObject>& prefab) {
  const platform::GameObject* original = prefab.Get();
  if (original == nullptr) return {};
  return platform::Instantiate(*original).GetComponent<T>();
}

}  // namespace

// This and the score checks below share one signature, so that Player::EnemiesKill can call them
// through the table's member pointers.
void PowerManager::ThundPower(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Thund), points); }

void PowerManager::BombPower(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Bomb), points); }

void PowerManager::SpeedSlow_Power(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::SpeedSlow), points); }

void PowerManager::Shield_Power(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Shied), points); }

void PowerManager::Shoot_Power(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Shoot), points); }

void PowerManager::Toxic_Power(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Toxic), points); }

void PowerManager::Rocket_Power(int32_t points) { PlaceOnScore(PowerRowOf(PowerKind::Rocket), points); }

void PowerManager::Enemy_Speed_Fast_Power(int32_t points) {
  // No pickup and no flag: it acts at once.
  if (!ScoreAllows(enemySpeedFastHowManyTimes, false, points, enemySpeedFastRandomScore)) return;
  // The next trigger lies between the present score and maxScore, the upper end excluded: at 120
  // points with a maximum of 500 it is 120 to 499. ScoreAllows has made sure that the range is not
  // empty.
  enemySpeedFastRandomScore = platform::Random::Range(points, maxScore);
  for (int draw = 0; draw < kSpeedUpDraws; ++draw) {
    // Viruses are numbered from 1 here, hence the shifted range. The draws are independent, so one
    // number can come up more than once.
    randomEnemy = platform::Random::Range(1, concurrentEnemies + 1);
    ScriptManger::Require(&ScriptManger::gameController).EnemySpeedIncrease(kSpeedUpFactor, randomEnemy);
  }
  --enemySpeedFastHowManyTimes;
}

// Called by the player after each hit that takes life, so low life is the trigger instead of a
// score. A life of exactly 40 is low enough, and the flag keeps further hits from placing a second
// pickup.
void PowerManager::Player_Health_Power(float playerLife) {
  const PowerRow& power = PowerRowOf(PowerKind::PlayerHealth);
  if (this->*power.count <= 0 || playerLife > kLowLife || this->*power.active) return;
  this->*power.active = true;
  PlacePickup(power);
}

bool PowerManager::ScoreAllows(int32_t count, bool active, int32_t points, int32_t trigger) const {
  // The trigger itself counts as reached, but maxScore does not count as below the limit: with
  // trigger 100 and maximum 500, scores 100 to 499 pass.
  return count > 0 && !active && points >= trigger && points < maxScore;
}

void PowerManager::PlaceOnScore(const PowerRow& power, int32_t points) {
  // A reference to the scheduler's own field, so the redraw below changes the trigger for the next
  // placement.
  int32_t& trigger = this->*power.triggerScore;
  if (power.trigger == PowerTrigger::LateScore) {
    // The bomb keeps its fixed trigger and has no upper bound.
    if (this->*power.count <= 0 || this->*power.active || points < trigger) return;
    this->*power.active = true;
  } else {
    if (!ScoreAllows(this->*power.count, this->*power.active, points, trigger)) return;
    // The flag is set before the pickup exists and blocks this power until a timer or the end of
    // its run clears it.
    this->*power.active = true;
    trigger = platform::Random::Range(points, maxScore);
  }
  PlacePickup(power);
}

// Callers have checked the count and set the flag; this only places the pickup, starts its
// collection timer and uses up one of the remaining placements.
void PowerManager::PlacePickup(const PowerRow& power) {
  const platform::Handle<platform::GameObject>& prefab = this->*power.pickupTemplate;
  // The offset points in any direction with the length radius, so the pickup may also land above
  // or below its anchor.
  const platform::Vector3 offset = platform::Random::OnUnitSphere() * radius;
  const int anchor = platform::Random::Range(0, static_cast<int>(powerPostion.size()));
  // Without anchors the scheduler itself stands in, rather than reading past the list.
  const platform::Transform& around =
      powerPostion.empty() ? transform() : powerPostion[static_cast<std::size_t>(anchor)]->transform();
  platform::GameObject& pickup =
      platform::Instantiate(*prefab, around.position() + offset, prefab->transform().rotation());
  PowerAdd(&pickup);
  StartRoutine(General_Timer(powerCollectTime, &pickup, power.name()));
  --(this->*power.count);
}

void PowerManager::PowerAdd(platform::Handle<platform::GameObject> pickup) {
  // Pickups that are shot or time out stay listed as handles; PowerDestroy can still go through
  // the whole list because Discard skips those already gone.
  destroyGameObjectList.push_back(std::move(pickup));
}

void PowerManager::PowerDestroy(const std::vector<platform::Handle<platform::GameObject>>& objects) {
  for (const auto& object : objects) Discard(object);
}

// The handle and the name are taken by value because the routine goes on after PlacePickup has
// returned. It is not stopped when the pickup is collected, so it frees the flag after timing real
// seconds either way, unless ResetActive holds it back.
platform::Routine PowerManager::General_Timer(int32_t timing, platform::Handle<platform::GameObject> destroy,
                                              std::string powerName) {
  for (int32_t second = 0; second < timing; ++second) co_await platform::WaitRealSeconds{1};
  ResetActive(powerName);
  Discard(destroy);
}

void PowerManager::ResetActive(const std::string& nameOfPower) {
  // Two flags outlast their pickup while the run it started lasts. The viruses read the thunder
  // flag as "frozen". And one toxic run at a time: a thrower's death stops the run held in
  // Start_Stop_Toxic_Timer, which a second run would have taken over from the first thrower.
  if (nameOfPower == RecordOf(PowerKind::Thund).name && thunderRuns_ > 0) return;
  if (nameOfPower == RecordOf(PowerKind::Toxic).name && runs_.contains(toxicRunKey_)) return;
  for (const PowerRow& power : PowerTable())
    if (nameOfPower == power.name()) this->*power.active = false;
}

// Unlike ResetActive, this clears the flags even while runs are on, so whoever calls it must also
// end those runs.
void PowerManager::ClearActiveFlags() {
  for (const PowerRow& power : PowerTable()) this->*power.active = false;
  shootStart = false;
}

void PowerManager::StopAllCoroutine() {
  // The routines are stopped first, so no countdown can wake later and run its end step on state
  // that is undone here.
  StopAllRoutines();
  ClearActiveFlags();
  UndoRuns();
  PowerDestroy(destroyGameObjectList);
}

void PowerManager::UndoRuns() {
  for (const auto& [key, run] : runs_) UndoRun(run);
  runs_.clear();
  // Only a slow run that is still on has a force to give back; otherwise forceBeforeSlow_ may be
  // left from an earlier run and would overwrite the current one.
  if (slowRuns_ > 0) ScriptManger::Require(&ScriptManger::player).force = forceBeforeSlow_;
  slowRuns_ = 0;
  shootRuns_ = 0;
  thunderRuns_ = 0;
}

void PowerManager::UndoRun(const PowerRun& run) {
  Discard(run.badge);
  Discard(run.effect);
}

// Ends the toxic run early. Its end step will not run after the stop, so the flag, the badge and
// the entry in runs_ are all cleared here.
void PowerManager::EnemyDestroyAtStop_Cor() {
  toxicPowerActive = false;
  StopRoutine(Start_Stop_Toxic_Timer);
  // The badge of the cut-short run must not stay on screen.
  if (auto found = runs_.find(toxicRunKey_); found != runs_.end()) {
    UndoRun(found->second);
    runs_.erase(found);
  }
}

// The shared course of the timed powers. With timing 3 the badge reads 3, 2 and 1, each for one
// real second, the per-second step runs three times, and the end step follows after the last wait.
platform::Routine PowerManager::BadgeCountdown(int32_t timing, PowerKind power, RunSteps steps) {
  const int key = nextRunKey_++;
  // This reference is used only before the first wait. Later the run is looked up by its key,
  // since it may have been erased in the meantime.
  PowerRun& opened = runs_[key];
  opened.key = key;
  steps.start(opened);
  opened.badge = CreateBadge(power);
  for (int32_t second = 0; second < timing; ++second) {
    if (steps.perSecond) steps.perSecond();
    // A step may end the game, and with it this run.
    auto found = runs_.find(key);
    if (found == runs_.end()) co_return;
    ShowSeconds(found->second.badge, timing - second);
    co_await platform::WaitRealSeconds{1};
    // An early end may have taken the run away while it waited.
    if (!runs_.contains(key)) co_return;
  }
  // The run leaves the map before its end step, so a step that stops all runs cannot undo this one
  // a second time, and checks on runs_ no longer find it.
  const PowerRun finished = runs_.extract(key).mapped();
  Discard(finished.badge);
  steps.end(finished);
}

// Opens the badge in the HUD's strip, under the parent shared by the others. A power without an
// entry in badgeIcons keeps the template's icon.
platform::Handle<platform::GameObject> PowerManager::CreateBadge(PowerKind power) {
  platform::GameObject& parent = *ScriptManger::Require(&ScriptManger::levelFillBarPanel).powerTimerParent;
  platform::GameObject& badge = platform::Instantiate(*powerTimerPrefab, &parent.transform());
  PowerTimer* timer = badge.GetComponent<PowerTimer>();
  platform::Image* icon = timer != nullptr ? timer->iconImg.Get() : nullptr;
  if (auto found = badgeIcons.find(RecordOf(power).name); icon != nullptr && found != badgeIcons.end())
    icon->texture = found->second;
  return &badge;
}

// For powers whose effect is over at once: no badge and no entry in runs_, only a flag named by
// member pointer that drops after the time.
platform::Routine PowerManager::ClearAfter(int32_t timing, bool PowerManager::*flag) {
  for (int32_t second = 0; second < timing; ++second) co_await platform::WaitRealSeconds{1};
  this->*flag = false;
}

void PowerManager::ShowSeconds(const platform::Handle<platform::GameObject>& badge, int32_t seconds) {
  platform::GameObject* shown = badge.Get();
  PowerTimer* timer = shown != nullptr ? shown->GetComponent<PowerTimer>() : nullptr;
  if (timer == nullptr) return;
  if (platform::TextLabel* label = timer->timerTxt.Get()) label->text = std::to_string(seconds);
}

// The force is read before the run starts, so the first slow run receives the value that is not
// yet lowered.
void PowerManager::Speed_Slow() { StartRoutine(SpeedSlow_Timer(speedSlowPowerTimer, ScriptManger::Require(&ScriptManger::player).force)); }

platform::Routine PowerManager::SpeedSlow_Timer(int32_t timing, float playerSpeed) {
  return BadgeCountdown(timing, PowerKind::SpeedSlow, {[this, playerSpeed](PowerRun&) { StartSlow(playerSpeed); },
                                 {},
                                 [this](const PowerRun&) {
                                   ScriptManger::Require(&ScriptManger::player).force = forceBeforeSlow_;
                                   --slowRuns_;
                                   speedSlowPowerActive = false;
                                 }});
}

void PowerManager::StartSlow(float playerSpeed) {
  // A run that starts while another is still on finds the force already lowered; every one of
  // them gives back the force from before the first, so overlaps never leave it lowered.
  if (slowRuns_++ == 0) forceBeforeSlow_ = playerSpeed;
  // A force of 500 falls to 200, and to 80 if a second run overlaps; the end of either run sets it
  // back to 500.
  ScriptManger::Require(&ScriptManger::player).force /= kSlowDivisor;
}

void PowerManager::Shield() { StartRoutine(Shield_Timer(shieldPowerTimer)); }

platform::Routine PowerManager::Shield_Timer(int32_t timing) {
  return BadgeCountdown(timing, PowerKind::Shied, {[this](PowerRun& run) {
                                   Shield_Coat_Create();
                                   // The run keeps its own handle to the coat, because a later
                                   // shield run replaces shieldCoatObj.
                                   run.effect = shieldCoatObj;
                                 },
                                 {},
                                 [this](const PowerRun& run) {
                                   // An overlapping later run has taken over shieldCoatObj: this run
                                   // still removes the coat it made.
                                   if (run.effect == shieldCoatObj)
                                     Shield_Coat_Destroy();
                                   else
                                     Discard(run.effect);
                                   shieldPowerActive = false;
                                 }});
}

void PowerManager::Shield_Coat_Create() { shieldCoatObj = &platform::Instantiate(*shieldCoat); }

void PowerManager::Shield_Coat_Destroy() { Discard(shieldCoatObj); }

void PowerManager::Shoot() { StartRoutine(Shoot_Timer(shootPowerTimer)); }

platform::Routine PowerManager::Shoot_Timer(int32_t timing) {
  return BadgeCountdown(timing, PowerKind::Shoot, {[this](PowerRun&) {
                                   // Counts overlapping runs, since shootStart is shared by them
                                   // and must not drop when the first one ends.
                                   ++shootRuns_;
                                   shootStart = true;
                                 },
                                 {},
                                 [this](const PowerRun&) {
                                   // Double shots last until the last overlapping shoot run ends.
                                   if (--shootRuns_ == 0) shootStart = false;
                                   shootPowerActive = false;
                                 }});
}

void PowerManager::Toxic() {
  random = platform::Random::Range(1, toxicRandomNumber + 1);
  // The routine is kept so that EnemyDestroyAtStop_Cor can stop just this run and leave other
  // powers going.
  Start_Stop_Toxic_Timer = StartRoutine(Toxic_Timer(toxicPowerTimer));
}

platform::Routine PowerManager::Toxic_Timer(int32_t timing) {
  // The thrower is fixed for the run, even if a later toxic run draws another.
  const int32_t thrower = random;
  // The stored key tells ResetActive whether the toxic run is still on, and lets an early end find
  // its badge.
  return BadgeCountdown(timing, PowerKind::Toxic, {[this](PowerRun& run) { toxicRunKey_ = run.key; },
                                 [thrower] { ScriptManger::Require(&ScriptManger::gameController).EnemyToxic_To_Player_Start(thrower); },
                                 [this, thrower](const PowerRun&) {
                                   ScriptManger::Require(&ScriptManger::gameController).EnemyToxic_To_Player_End(thrower);
                                   toxicPowerActive = false;
                                 }});
}

platform::Handle<ToxicThrow> PowerManager::EnemyThowToxic() { return CopyOf<ToxicThrow>(toxicThrowPrefab); }

void PowerManager::Player_Health() { StartRoutine(Player_Health_Timer(playerHPowerTimer)); }

// Heals 5 at the start of each second, so a timer of 10 offers 50 in total; ticks that find the
// player at full life add nothing.
platform::Routine PowerManager::Player_Health_Timer(int32_t timing) {
  return BadgeCountdown(timing, PowerKind::PlayerHealth,
                        {[this](PowerRun& run) { run.effect = &platform::Instantiate(*healthPartical); },
                                 [] { ScriptManger::Require(&ScriptManger::player).PlayerHealth_Increase(kHealPerSecond); },
                                 [this](const PowerRun& run) {
                                   Discard(run.effect);
                                   playerHPowerActive = false;
                                 }});
}

platform::Handle<platform::GameObject> PowerManager::Enemy_Coat_Create(platform::Transform& enemyPostion) {
  const platform::GameObject* coat = thundPower.Get();
  if (coat == nullptr) return {};
  // The coat is made as a child of the virus's transform, so it moves along with it.
  return &platform::Instantiate(*coat, &enemyPostion);
}

// The viruses are coated before the countdown starts; its end step takes the coats off again, once
// no other thunder run is left.
void PowerManager::Thund_Create() {
  ScriptManger::Require(&ScriptManger::gameController).ThundPowerCoatInstantiate();
  StartRoutine(Powers_Timer(thundPowerTimer));
}

platform::Routine PowerManager::Powers_Timer(int32_t timing) {
  return BadgeCountdown(timing, PowerKind::Thund, {[this](PowerRun&) { ++thunderRuns_; },
                                          {},
                                          [this](const PowerRun&) {
                                            // An overlapping later run keeps the viruses frozen,
                                            // and the flag with them.
                                            if (--thunderRuns_ > 0) return;
                                            thundPowerActive = false;
                                            ScriptManger::Require(&ScriptManger::gameController).ThundPowerCoatAllDestroy();
                                          }});
}

void PowerManager::Bomb_Blast() {
  GameController& controller = ScriptManger::Require(&ScriptManger::gameController);
  platform::Log::Info("Hellloo4444444444444444444444");
  // The points are collected while the viruses are still there; the next call removes them, after
  // which there would be nothing left to count.
  controller.CollectThePointOfEnemy();
  platform::Log::Info("Hellloo5555555555555555555555");
  controller.Replay_DestroyEnemy();
  platform::Log::Info("Hellloo6666666666666666666666");
  StartRoutine(Bomb_Timer(bombPowerTimer));
}

platform::Routine PowerManager::Bomb_Timer(int32_t timing) { return ClearAfter(timing, &PowerManager::bombPowerActive); }

// The rockets are sent off at once. The routine afterwards only holds the power's flag for its
// time.
void PowerManager::Rocket() {
  ScriptManger::Require(&ScriptManger::gameController).RocketFireToEnemy();
  StartRoutine(Rocket_Timer(rocketPowerTimer));
}

platform::Routine PowerManager::Rocket_Timer(int32_t timing) {
  return ClearAfter(timing, &PowerManager::rocketPowerActive);
}

platform::Handle<RocketFirePower> PowerManager::RocketFirePower_Ins() {
  return CopyOf<RocketFirePower>(rocketFirePower);
}

// Pays for a rocket's hit without running the power placement checks that EnemiesKill makes. The
// label shows whole points while the total keeps the fraction: 12.5 appears as +12 but adds 12.5.
// Nothing is paid while a loss is pending.
void PowerManager::RocketDestroy(float enemyPoints, platform::Transform& enemyPostion) {
  Player& player = ScriptManger::Require(&ScriptManger::player);
  if (!player.ScoresPoints()) return;
  player.Earn_Points_Ui(enemyPostion.position(), platform::math::TruncateToInt(enemyPoints));
  player.totalPoints += enemyPoints;
  player.Score_FillBarLevel_Update();
}
