#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/math.h"
#include "platform/objects/object.h"
#include "platform/physics/rigidbody.h"

// A toxic blob a virus lobs at the character: launched once on an arc that lands where the
// character stood after one second, it hurts the character on touch and rests wherever else it
// falls.
class ToxicThrow : public platform::Behaviour {
 public:
  bool oneTime = false;
  platform::Vector3 targetPos{0, 0, 0};
  platform::Vector3 originPos{0, 0, 0};
  platform::Handle<platform::Rigidbody> rb;
  float damage = 0;

  void Bind(platform::Vector3 target, platform::Vector3 origin, float damageRate);
  platform::Vector3 CalVelocity(platform::Vector3 target, platform::Vector3 origin, float time) const;

 private:
  void OnStart() override { oneTime = true; }
  void OnFrame() override;
  void OnContact(const platform::Contact& contact) override;

  void HurtPlayer() const;
};
