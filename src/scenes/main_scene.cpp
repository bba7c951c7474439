#include "scenes/main_scene.h"

#include <algorithm>
#include <string>

#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/scene.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "scenes/audio_builder.h"
#include "scenes/character_builder.h"
#include "scenes/end_panels_builder.h"
#include "scenes/hud_builder.h"
#include "scenes/menu_builder.h"
#include "scenes/menu_links.h"
#include "scenes/menu_services.h"
#include "scenes/power_templates.h"
#include "scenes/stage_builder.h"
#include "scenes/virus_builder.h"
#include "services/firebase_init.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/interruption_handler.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/pause_panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"
#include "viruses/generate_virus.h"

namespace {

// The table names its viruses; the scene knows them as templates, in the table's kind order.
std::vector<Level_Data> ResolveLevels(const std::vector<LevelRecord>& levels,
                                      const std::vector<platform::Handle<Enemy>>& templates) {
  const auto& kinds = LevelTableFile::VirusKinds();
  std::vector<Level_Data> resolved;
  for (const LevelRecord& record : levels) {
    Level_Data level = record.data;
    for (const std::string& name : record.virusNames) {
      auto kind = std::find(kinds.begin(), kinds.end(), name);
      level.virus.push_back(templates[static_cast<std::size_t>(kind - kinds.begin())]);
    }
    resolved.push_back(std::move(level));
  }
  return resolved;
}

}  // namespace

void BuildMainScene(platform::Scene& scene, const std::vector<LevelRecord>& levels) {
  auto& registry = scene.CreateObject("Script Manager").AddComponent<ScriptManger>();
  BuildStage(scene);

  auto& powers = scene.CreateObject("Power Manager").AddComponent<PowerManager>();
  registry.powerManager = &powers;
  auto& controller = scene.CreateObject("Game Controller").AddComponent<GameController>();
  registry.gameController = &controller;
  Player& player = BuildCharacter(scene);
  registry.player = &player;
  controller.playerScript = &player;
  controller.level_Datas = ResolveLevels(levels, BuildVirusTemplates(scene, controller));
  registry.generateVirus = &BuildSpawner(scene);

  registry.levelFillBarPanel = &BuildHud(scene);
  registry.mainPanel = &BuildMainMenu(scene);
  BuildMenuServices(registry.mainPanel->gameObject(), *registry.mainPanel);
  BuildMenuLinks(registry.mainPanel->gameObject(), *registry.mainPanel);
  registry.pausePanel = &BuildPausePanel(scene);
  registry.adsPanel = &BuildAdsPanel(scene);
  registry.gameOverPanel = &BuildGameOverPanel(scene);
  registry.gameWinPanel = &BuildGameWinPanel(scene);
  registry.rateUsPanel = &BuildRateUsPanel(scene);
  BuildSoundEffects(scene);
  scene.CreateObject("Interruptions").AddComponent<InterruptionHandler>();
  BuildPowerTemplates(scene, powers);
  // Here, not in the boot scene: the check retries while the player plays (see FirebaseInit).
  scene.CreateObject("Firebase Init").AddComponent<FirebaseInit>();
}
