/*
 * Moves one virus, takes its hits and carries out the controller's events on it. Two flags steer
 * OnFrame: isFollow lets it chase the player, and isBack being false sends it back towards
 * createPostion. Contacts lead to damage, a knock-back or collection, and a death goes through
 * DestroyEnemy, with the kill counters and the spawner's bookkeeping left to OnDestroy. The
 * spawner gives each virus its retreat point and its slot number, and events that carry a number
 * act on the virus whose ownIndex matches.
 */
#include "viruses/enemy.h"

#include <algorithm>
#include <string>

#include "data/contact_tags.h"
#include "data/number_text.h"
#include "data/pref_keys.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/log.h"
#include "platform/objects/math.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "powers/rocket_fire_power.h"
#include "ui/audio_manger.h"
#include "viruses/generate_virus.h"
#include "viruses/toxic_throw.h"
#include "viruses/world_canvas.h"

namespace {

constexpr float kRetreatSeconds = 0.2f;
constexpr float kHitEffectSeconds = 2;
constexpr float kBurstSeconds = 3;
// A toxic blob starts this far above its thrower; a rocket this far above the character's centre.
constexpr float kToxicRaise = 2;
constexpr float kToxicDamage = 5;
constexpr float kRocketRaise = 1.5f;

}  // namespace

void Enemy::Bind(platform::Vector3 position) { createPostion = position; }

void Enemy::OwnIndex(int32_t index) { ownIndex = index; }

// Each handler added here is removed in OnDisable; a new event needs both lines, or a disabled
// virus would still be called.
void Enemy::OnEnable() {
  GameController::Gameover.Add(this, &Enemy::GameController_Gameover);
  GameController::ReplayDestroyEnemy.Add(this, &Enemy::DestroyEnemy);
  GameController::ThundPowerCoatCreates.Add(this, &Enemy::ThundPower);
  GameController::ThundPowerCoatDestroys.Add(this, &Enemy::ThundDestroy);
  GameController::ColllectEnemyPoints.Add(this, &Enemy::EnemyPoints);
  GameController::EnemyToxicsStart.Add(this, &Enemy::Toxic_Start);
  GameController::EnemyToxicsEnd.Add(this, &Enemy::Toxic_End);
  GameController::RocketFires.Add(this, &Enemy::RocketFire);
  GameController::EnemySpeedFasts.Add(this, &Enemy::SpeedFast);
}

void Enemy::OnDisable() {
  GameController::Gameover.Remove(this, &Enemy::GameController_Gameover);
  GameController::ReplayDestroyEnemy.Remove(this, &Enemy::DestroyEnemy);
  GameController::ThundPowerCoatCreates.Remove(this, &Enemy::ThundPower);
  GameController::ThundPowerCoatDestroys.Remove(this, &Enemy::ThundDestroy);
  GameController::ColllectEnemyPoints.Remove(this, &Enemy::EnemyPoints);
  GameController::EnemyToxicsStart.Remove(this, &Enemy::Toxic_Start);
  GameController::EnemyToxicsEnd.Remove(this, &Enemy::Toxic_End);
  GameController::RocketFires.Remove(this, &Enemy::RocketFire);
  GameController::EnemySpeedFasts.Remove(this, &Enemy::SpeedFast);
}

void Enemy::OnStart() {
  rigid = gameObject().GetComponent<platform::Rigidbody>();
  enemyAnim = gameObject().GetComponent<platform::Animation>();
  if (auto* animation = enemyAnim.Get()) animation->Play();
  WorldCanvas* label = worldCanvas.Get();
  if (label == nullptr) return;
  if (auto* bar = image.Get()) bar->SetFillAmount(1);
  Kill_Status(0, damageRate);
  // Under the shared label parent the label no longer turns with the virus.
  if (auto* spawner = ScriptManger::Find(&ScriptManger::generateVirus))
    if (auto* labels = spawner->parentCanvas.Get()) label->transform().SetParent(&labels->transform(), true);
}

// With both flags true the virus chases; with both false it retreats; with isFollow false and
// isBack true it stands still. Turning comes last, so it faces the parent from the position just
// reached.
void Enemy::OnFrame() {
  const float deltaTime = platform::Time::DeltaTime();
  platform::Transform& own = transform();
  if (isFollow) {
    if (auto* player = ScriptManger::Find(&ScriptManger::player))
      own.SetPosition(platform::math::MoveTowards(own.position(), player->transform().position(), speed * deltaTime));
  }
  if (!isBack) Retreat();
  if (auto* spawner = ScriptManger::Find(&ScriptManger::generateVirus))
    if (auto* parent = spawner->parentVirus.Get()) own.LookAt(parent->transform().position());
}

// Runs once a frame until timeLeft drops below zero, then resets the timer and sets both flags so
// that the chase resumes. At the default speed of 5, the 0.2 seconds carry the virus about 1 unit,
// or less if it reaches createPostion first.
void Enemy::Retreat() {
  const float deltaTime = platform::Time::DeltaTime();
  platform::Transform& own = transform();
  own.SetPosition(platform::math::MoveTowards(own.position(), createPostion, enemyReverseSpeed * deltaTime));
  timeLeft -= deltaTime;
  if (timeLeft < 0) {
    timeLeft = kRetreatSeconds;
    isFollow = true;
    isBack = true;
  }
}

void Enemy::OnContact(const platform::Contact& contact) {
  // Once its removal is pending the virus is gone for the game: a second tablet or a shield in
  // the same step must not kill or collect it again.
  if (gameObject().IsBeingDestroyed()) return;
  if (contact.otherTag == contact_tags::kFinish) {
    TabletStrike();
  } else if (contact.otherTag == contact_tags::kPlayer) {
    PlayerTouch();
  }
  if (contact.otherTag == contact_tags::kShield) {
    EnemyPoints();
    DestroyEnemy();
  }
}

void Enemy::TabletStrike() {
  if (auto* effect = hitPartical.Get()) {
    platform::Vector3 at = transform().position();
    if (auto* where = hitParticalPostion.Get()) at = where->transform().position();
    platform::Destroy(platform::Instantiate(*effect, at, transform().rotation()), kHitEffectSeconds);
  }
  auto* powers = ScriptManger::Find(&ScriptManger::powerManager);
  // While a thunder is on, the strike still does damage but starts no knock-back: the end of a
  // retreat sets isFollow, which would set the virus moving before the thaw.
  if (!Coated() && (powers == nullptr || !powers->thundPowerActive)) {
    isFollow = false;
    isBack = false;
  }
  DamageByPlayer(damageRate);
}

void Enemy::PlayerTouch() {
  if (auto* registry = ScriptManger::Find()) registry->Vibrate_Device();
  Player* player = ScriptManger::Find(&ScriptManger::player);
  if (player == nullptr) return;
  const float lifeLeft = player->PlayerHealthDecrease(damageRateToPlayer);
  isFollow = false;
  isBack = false;
  // oneTime lets a single touch end the game: it is cleared before Game_Over is called, so a later
  // touch with no life left returns here.
  if (lifeLeft > 0 || !player->oneTime) return;
  platform::Prefs::SetInt(pref_keys::kConsequentlyKill, 0);
  isFollow = false;
  // Cancels the knock-back started above, so the virus stands still at game over instead of
  // retreating and then chasing again.
  isBack = true;
  player->oneTime = false;
  if (auto* audio = AudioManger::instance.Get()) audio->PlayerHeart_Audio();
  if (auto* controller = ScriptManger::Find(&ScriptManger::gameController)) controller->Game_Over(false);
}

// The bar and the label take 100 as full life. With life 100 and a damage of 25, the first hit
// fills the bar to 0.75 and reads "1 / 4"; the fourth brings life to 0 and kills the virus.
void Enemy::DamageByPlayer(float damage) {
  kill += 1;
  life -= damage;
  if (worldCanvas) {
    if (auto* bar = image.Get()) bar->SetFillAmount(life / 100);
    Kill_Status(kill, damage);
  }
  // Chase and retreat set the position directly, so speed picked up in a collision would add a
  // drift of its own.
  if (auto* body = rigid.Get()) body->SetVelocity({0, 0, 0});
  if (life > 0) return;
  if (auto* player = ScriptManger::Find(&ScriptManger::player)) player->EnemiesKill(points, transform().localPosition);
  DestroyEnemy();
}

void Enemy::Kill_Status(int32_t kills, float damges) {
  // A damage below 1 would divide by zero; such a virus reads as needing 100 hits.
  const int32_t perHit = std::max(platform::math::TruncateToInt(damges), 1);
  if (auto* label = killText.Get()) label->text = std::to_string(kills) + " / " + std::to_string(100 / perHit);
}

// Collects the virus for its points without a tablet kill, which reports to Player::EnemiesKill
// instead. Nothing is added while the player is not scoring.
void Enemy::EnemyPoints() {
  Player* player = ScriptManger::Find(&ScriptManger::player);
  if (player == nullptr || !player->ScoresPoints()) return;
  platform::Log::Info("Hellloo7777777777777777777777777");
  player->Earn_Points_Ui(transform().position(), points);
  platform::Log::Info("Hellloo8888888888888888888888888");
  // The total must grow before Score_FillBarLevel_Update runs, so that the refresh can take these
  // points into account.
  player->totalPoints += static_cast<float>(points);
  platform::Log::Info("Hellloo9999999999999999999999999");
  player->Score_FillBarLevel_Update();
  platform::Log::Info("Hellloo0000000000000000000000000");
}

void Enemy::DestroyEnemy() {
  // A virus killed and cleared in the same step goes once: one burst, one sound.
  if (gameObject().IsBeingDestroyed()) return;
  // OnStart may have moved the label under the shared parent, where it would not go with the
  // virus, so it is destroyed by itself.
  if (auto* label = worldCanvas.Get()) platform::Destroy(label->gameObject());
  platform::Handle<platform::GameObject> burst = Enemy_Destroy_Particale();
  if (auto* audio = AudioManger::instance.Get()) audio->Kill_Audio();
  // The burst is an object of its own and outlasts the virus by its three seconds.
  if (auto* effect = burst.Get()) platform::Destroy(*effect, kBurstSeconds);
  if (auto* spawner = ScriptManger::Find(&ScriptManger::generateVirus)) {
    auto& pool = spawner->enemyIndex;
    // OnDestroy will put this slot back into the pool. Removing an entry already there keeps the
    // number from being listed twice, which would give two live viruses the same index.
    if (auto slot = std::find(pool.begin(), pool.end(), ownIndex); slot != pool.end()) pool.erase(slot);
  }
  platform::Destroy(gameObject());
}

platform::Handle<platform::GameObject> Enemy::Enemy_Destroy_Particale() {
  const platform::GameObject* effect = partical.Get();
  if (effect == nullptr) return {};
  return &platform::Instantiate(*effect, transform().position(), transform().rotation());
}

void Enemy::OnDestroy() {
  // The type "Small" counts as a small kill and every other text as a big one; the two shared
  // counters go up either way.
  platform::Prefs::CountUpEach({enemyTypes == "Small" ? pref_keys::kSmallKill : pref_keys::kBigKill,
                                 pref_keys::kConsequentlyKill, pref_keys::kHighKill});
  // Its rocket has nothing left to strike and removes itself.
  if (auto* rocket = rocketFirePower.Get()) rocket->enemyActive = false;
  // The count and the slot are given back together, since CanSpawn needs both. The slot joins the
  // end of the pool: if 3 is waiting and 1 comes back, the next virus gets 3.
  if (auto* spawner = ScriptManger::Find(&ScriptManger::generateVirus)) {
    spawner->counter -= 1;
    spawner->enemyIndex.push_back(ownIndex);
  }
  // For a spawned virus this holds between Toxic_Start and Toxic_End, when it dies as the current
  // thrower; the power manager is then told that the thrower is gone.
  if (ownIndex == tempRandom)
    if (auto* powers = ScriptManger::Find(&ScriptManger::powerManager)) powers->EnemyDestroyAtStop_Cor();
}

void Enemy::GameController_Gameover() {
  isFollow = false;
  if (auto* body = rigid.Get()) body->SetVelocity({0, 0, 0});
  if (auto* animation = enemyAnim.Get()) animation->Stop();
}

void Enemy::ThundPower() {
  auto* powers = ScriptManger::Find(&ScriptManger::powerManager);
  if (powers == nullptr) return;
  // An overlapping second thunder finds the coat on: a second one would outlive the thaw.
  if (!thundPowerGO) thundPowerGO = powers->Enemy_Coat_Create(transform());
  if (auto* animation = enemyAnim.Get()) animation->Stop();
  isFollow = false;
  // Ends a knock-back in progress, which would otherwise set isFollow when its time ran out and
  // move the virus under its coat.
  isBack = true;
  powers->thundPowerActive = true;
}

void Enemy::ThundDestroy() {
  if (auto* coat = thundPowerGO.Get()) platform::Destroy(*coat);
  if (auto* animation = enemyAnim.Get()) animation->Play();
  isFollow = true;
  if (auto* powers = ScriptManger::Find(&ScriptManger::powerManager)) powers->thundPowerActive = false;
}

void Enemy::Toxic_End(int32_t random) {
  if (random != ownIndex) return;
  // A thunder may have coated the virus during its throw; it then stays still, and ThundDestroy
  // starts the chase again.
  isFollow = !Coated();
  isBack = true;
  // No longer the thrower: its death later must not cut short another virus's toxic run.
  tempRandom = 0;
}

void Enemy::Toxic_Start(int32_t random) {
  // The event reaches every enabled virus, and the slot number picks out the one that throws.
  if (random != ownIndex) return;
  tempRandom = random;
  isFollow = false;
  isBack = true;
  auto* powers = ScriptManger::Find(&ScriptManger::powerManager);
  Player* player = ScriptManger::Find(&ScriptManger::player);
  if (powers == nullptr || player == nullptr) return;
  ToxicThrow* toxic = powers->EnemyThowToxic().Get();
  if (toxic == nullptr) return;
  // The blob is placed before origin is read, because without a toxicThrowPostion its own position
  // serves as the origin. A thrower at height 0.2 puts it at 2.2.
  toxic->transform().SetPosition(transform().position() + platform::Vector3{0, kToxicRaise, 0});
  const platform::Vector3 origin =
      toxicThrowPostion ? toxicThrowPostion->transform().position() : toxic->transform().position();
  toxic->Bind(player->transform().position(), origin, kToxicDamage);
}

void Enemy::RocketFire(platform::Handle<platform::GameObject> playerPostion) {
  // The virus is held still because the burst below is created at its present position and goes
  // off only later.
  isFollow = false;
  isBack = true;
  auto* powers = ScriptManger::Find(&ScriptManger::powerManager);
  if (powers == nullptr || !playerPostion) return;
  // The handle is kept so that OnDestroy can tell the rocket when its target is gone.
  rocketFirePower = powers->RocketFirePower_Ins();
  RocketFirePower* rocket = rocketFirePower.Get();
  if (rocket == nullptr) return;
  rocket->transform().SetPosition(playerPostion->transform().position() + platform::Vector3{0, kRocketRaise, 0});
  platform::Handle<platform::GameObject> burst = Enemy_Destroy_Particale();
  // The burst waits with the rocket and goes off when it lands.
  if (auto* effect = burst.Get()) effect->SetActive(false);
  rocket->Bind(playerPostion, &gameObject(), static_cast<float>(points), &gameObject(), worldCanvas, burst, true);
}

void Enemy::SpeedFast(float increase_Value, int32_t randomNo) {
  if (randomNo != ownIndex) return;
  platform::Log::Info("Speed 1: " + NumberText::General(speed));
  // The factor applies to the current speed, so repeated calls compound: a speed of 2 raised twice
  // by 1.5 becomes 3, then 4.5.
  speed *= increase_Value;
  platform::Log::Info("Speed 2: " + NumberText::General(speed));
}
