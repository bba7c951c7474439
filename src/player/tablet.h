#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/objects/routine.h"

// A fired tablet: lives a few seconds, goes when it strikes a virus and bursts on scenery.
class Tablet : public platform::Behaviour {
 public:
  float destroyTime = 5;
  platform::Handle<platform::GameObject> partical;

 private:
  void OnStart() override;
  void OnContact(const platform::Contact& contact) override;
  platform::Routine LifeTime();
};
