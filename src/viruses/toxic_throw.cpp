/*
 * Launches a body once toward a bound point and handles its contact with the player. Bind has to
 * come before the first frame, because OnFrame launches with whatever the fields hold then and
 * later changes don't alter the flight. A contact with the player leads through HurtPlayer to the
 * object's destruction.
 */
#include "viruses/toxic_throw.h"

#include "data/contact_tags.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/scene.h"
#include "player/player.h"
#include "powers/ballistic_arc.h"
#include "ui/audio_manger.h"

namespace {
constexpr float kFlightSeconds = 1;
}

void ToxicThrow::Bind(platform::Vector3 target, platform::Vector3 origin, float damageRate) {
  targetPos = target;
  originPos = origin;
  damage = damageRate;
}

platform::Vector3 ToxicThrow::CalVelocity(platform::Vector3 target, platform::Vector3 origin, float time) const {
  return ballistic_arc::LaunchVelocity(target, origin, time);
}

void ToxicThrow::OnFrame() {
  const platform::Vector3 velocity = CalVelocity(targetPos, originPos, kFlightSeconds);
  // Setting the velocity again on later frames would overwrite what gravity has done to it and
  // spoil the arc.
  if (!oneTime) return;
  if (platform::Rigidbody* body = rb.Get()) body->SetVelocity(velocity);
  oneTime = false;
}

void ToxicThrow::OnContact(const platform::Contact& contact) {
  if (contact.otherTag != contact_tags::kPlayer) return;
  if (platform::Rigidbody* body = rb.Get()) {
    body->useGravity = false;
    body->SetKinematic(true);
  }
  HurtPlayer();
  platform::Destroy(gameObject());
}

void ToxicThrow::HurtPlayer() const {
  ScriptManger* registry = ScriptManger::Find();
  Player* player = registry != nullptr ? registry->player.Get() : nullptr;
  if (player == nullptr) return;
  const float lifeLeft = player->PlayerHealthDecrease(damage);
  // This is the player's flag, not the throw's: further hits after life runs out must not end the
  // game again.
  if (lifeLeft > 0 || !player->oneTime) return;
  player->oneTime = false;
  if (AudioManger* audio = AudioManger::instance.Get()) audio->PlayerHeart_Audio();
  if (GameController* controller = registry->gameController.Get()) controller->Game_Over(false);
}
