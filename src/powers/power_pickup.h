#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/game_object.h"

class PowerManager;

// What every pickup does: the first tablet that touches it starts its power on the scheduler
// (so the run outlives the pickup and the scheduler's stop reaches it), and every tablet that
// touches it removes it. Several tablets can touch it in one physics step; only the first starts
// the power. The kinds differ only in what they start.
class PowerPickup : public platform::Behaviour {
 public:
  bool oneTimeActive = true;

 protected:
  using StartPower = void (*)(PowerManager& powers, const platform::GameObject& pickup);
  explicit PowerPickup(StartPower startPower) : startPower_(startPower) {}

 private:
  void OnContact(const platform::Contact& contact) override;

  StartPower startPower_;
};
