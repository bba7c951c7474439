#include "powers/rocket_fire_power.h"

#include "data/contact_tags.h"
#include "flow/script_manger.h"
#include "platform/objects/scene.h"
#include "powers/ballistic_arc.h"
#include "powers/power_manager.h"
#include "viruses/world_canvas.h"

namespace {

// The arc of every rocket takes this long, whatever the distance.
constexpr float kFlightSeconds = 1.5f;
constexpr float kBurstSeconds = 3;

void Discard(const platform::Handle<platform::GameObject>& object, float delaySeconds = 0) {
  if (platform::GameObject* alive = object.Get()) platform::Destroy(*alive, delaySeconds);
}

}  // namespace

void RocketFirePower::Bind(platform::Handle<platform::GameObject> playerPostions,
                           platform::Handle<platform::GameObject> EnemyPostions, float points,
                           platform::Handle<platform::GameObject> enemys, platform::Handle<WorldCanvas> worldCanvass,
                           platform::Handle<platform::GameObject> EnemDestroyParticals, bool active) {
  playerPostion = playerPostions;
  EnemyPostion = EnemyPostions;
  point = points;
  enemy = enemys;
  worldCanvas = worldCanvass;
  EnemDestroyPartical = EnemDestroyParticals;
  enemyActive = active;
}

platform::Vector3 RocketFirePower::CalVelocity(platform::Vector3 target, platform::Vector3 origin, float time) const {
  return ballistic_arc::LaunchVelocity(target, origin, time);
}

void RocketFirePower::OnFrame() {
  if (!enemyActive) {
    // The target went some other way: nothing to award, and its burst is not needed.
    Discard(EnemDestroyPartical);
    platform::Destroy(gameObject());
    return;
  }
  if (oneTime) Launch();
}

void RocketFirePower::Launch() {
  // Aimed from the character's centre, not from the launch point above it.
  if (platform::Rigidbody* body = rb.Get(); body != nullptr && EnemyPostion && playerPostion)
    body->SetVelocity(CalVelocity(EnemyPostion->transform().position(), playerPostion->transform().position(),
                                  kFlightSeconds));
  oneTime = false;
}

void RocketFirePower::OnContact(const platform::Contact& contact) {
  if (contact.otherTag != contact_tags::kEnemy) return;
  if (platform::Rigidbody* body = rb.Get()) {
    body->useGravity = false;
    body->SetKinematic(true);
  }
  if (oneTimeActive) {
    oneTimeActive = false;
    Strike();
  }
  platform::Destroy(gameObject());
}

void RocketFirePower::Strike() {
  if (PowerManager* powers = ScriptManger::Find(&ScriptManger::powerManager);
      powers != nullptr && EnemyPostion)
    powers->RocketDestroy(point, EnemyPostion->transform());
  if (WorldCanvas* label = worldCanvas.Get()) platform::Destroy(label->gameObject());
  ShowBurst();
  Discard(EnemDestroyPartical, kBurstSeconds);
  Discard(enemy);
}

void RocketFirePower::ShowBurst() {
  // The target made its burst at launch; it is held back until the rocket lands, and goes off
  // where the target stands now.
  platform::GameObject* burst = EnemDestroyPartical.Get();
  if (burst == nullptr || !EnemyPostion) return;
  burst->transform().SetPosition(EnemyPostion->transform().position());
  burst->SetActive(true);
}
