#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

// Runs one game from the main menu to its end.
class GameController : public platform::Behaviour {
 public:
  static inline platform::Handle<GameController> controller;

 private:
  void OnCreate() override;
};
