#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"

class PowerManager;
class GameController;
class Player;
class GenerateVirus;
class MainPanel;
class GameOverPanel;
class GameWinPanel;
class AdsPanel;
class LevelFillBarPanel;
class PausePanel;
class RateUsPanel;

// The scene registry: every behaviour of the main scene finds the managers and panels here.
// It is created before every other behaviour of its scene (ExecutionOrder), because the
// controller's creation step already writes through it.
//
// Reach it through one of two accessors, so a reader sees what happens when something is missing:
//   ScriptManger::Require(&ScriptManger::player).force = 3;   // the main scene's own behaviours
//   if (Player* p = ScriptManger::Find(&ScriptManger::player)) p->EnemiesKill(10, at);
// Require is for code that runs only inside a live main scene, where the boot order has set every
// field: a missing registry or object is a broken scene, and it aborts. Find is for code that may
// run without one (buttons, a virus destroyed while its scene unloads, the runner and the bot):
// it returns nullptr. Without an argument both give the registry itself.
class ScriptManger : public platform::Behaviour {
 public:
  static inline platform::Handle<ScriptManger> instance;

  static ScriptManger& Require() { return *instance; }
  static ScriptManger* Find() { return instance.Get(); }
  template <class T>
  static T& Require(platform::Handle<T> ScriptManger::*field) {
    return *(Require().*field);
  }
  template <class T>
  static T* Find(platform::Handle<T> ScriptManger::*field) {
    ScriptManger* registry = Find();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
  }

  platform::Handle<PowerManager> powerManager;
  platform::Handle<GameController> gameController;
  platform::Handle<Player> player;
  platform::Handle<GenerateVirus> generateVirus;
  platform::Handle<MainPanel> mainPanel;
  platform::Handle<GameOverPanel> gameOverPanel;
  platform::Handle<GameWinPanel> gameWinPanel;
  platform::Handle<AdsPanel> adsPanel;
  platform::Handle<LevelFillBarPanel> levelFillBarPanel;
  platform::Handle<PausePanel> pausePanel;
  platform::Handle<RateUsPanel> rateUsPanel;

  static constexpr int kExecutionOrder = -1000;

  // The main menu's switches and skin choice; each is stored at once.
  void Sound_On_Off();
  void Vibrate_On_Off();
  // One short buzz, unless vibration is switched off.
  void Vibrate_Device();
  void PlayerSkinSet();
  void PlayerSkinNext();
  void PlayerSkinPrevious();

 private:
  void OnCreate() override;
  void OnStart() override { PlayerSkinSet(); }
  int ExecutionOrder() const override { return kExecutionOrder; }
};
