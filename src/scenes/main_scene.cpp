#include "scenes/main_scene.h"

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/scene.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "ui/ads_panel.h"
#include "ui/audio_manger.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/pause_panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/generate_virus.h"

void BuildMainScene(platform::Scene& scene) {
  auto& registry = scene.CreateObject("Script Manager").AddComponent<ScriptManger>();
  registry.powerManager = &scene.CreateObject("Power Manager").AddComponent<PowerManager>();
  registry.gameController = &scene.CreateObject("Game Controller").AddComponent<GameController>();
  registry.player = &scene.CreateObject("Player").AddComponent<Player>();
  registry.generateVirus = &scene.CreateObject("Virus Spawner").AddComponent<GenerateVirus>();
  registry.mainPanel = &scene.CreateObject("Main Panel").AddComponent<MainPanel>();
  registry.gameOverPanel = &scene.CreateObject("Game Over Panel").AddComponent<GameOverPanel>();
  registry.gameWinPanel = &scene.CreateObject("Game Win Panel").AddComponent<GameWinPanel>();
  registry.adsPanel = &scene.CreateObject("Ads Panel").AddComponent<AdsPanel>();
  registry.levelFillBarPanel = &scene.CreateObject("Level Fill Bar Panel").AddComponent<LevelFillBarPanel>();
  registry.pausePanel = &scene.CreateObject("Pause Panel").AddComponent<PausePanel>();
  registry.rateUsPanel = &scene.CreateObject("Rate Us Panel").AddComponent<RateUsPanel>();
  scene.CreateObject("Audio Manager").AddComponent<AudioManger>();
}
