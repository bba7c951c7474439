#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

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
class ScriptManger : public platform::Behaviour {
 public:
  static inline platform::Handle<ScriptManger> instance;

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

 private:
  void OnCreate() override;
  int ExecutionOrder() const override { return kExecutionOrder; }
};
