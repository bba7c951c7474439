#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

// Game services: sign-in, leaderboards and achievements; a long-lived service.
class Leaderboard : public platform::Behaviour {
 public:
  static inline platform::Handle<Leaderboard> Instance;

 private:
  void OnCreate() override;
};
