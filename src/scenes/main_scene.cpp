/*
 * Puts the main scene together in order of need and records its main parts in the ScriptManger
 * registry, through which button clicks later find the controller. The managers and the character
 * come before the levels, the panels follow, and the power templates and their tuning come near
 * the end. Later steps use what earlier builders returned, so moving a call can leave one reading
 * a field that is not yet set.
 */
#include "scenes/main_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/tuning_file.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/scene.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"
#include "scenes/audio_builder.h"
#include "scenes/character_builder.h"
#include "scenes/end_panels_builder.h"
#include "scenes/how_to_play_builder.h"
#include "scenes/hud_builder.h"
#include "scenes/loop_hand_over.h"
#include "scenes/menu_builder.h"
#include "scenes/menu_links.h"
#include "scenes/menu_services.h"
#include "scenes/power_templates.h"
#include "scenes/stage_builder.h"
#include "scenes/virus_builder.h"
#include "services/firebase_init.h"
#include "ui/ads_panel.h"
#include "ui/aim_hint.h"
#include "ui/frame_pacing.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/interruption_handler.h"
#include "ui/label_clearance.h"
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
  // A name's position in this list is also the index of its template: the third kind takes
  // templates[2]. BuildVirusTemplates must keep the same order.
  const auto& kinds = LevelTableFile::VirusKinds();
  std::vector<Level_Data> resolved;
  for (const LevelRecord& record : levels) {
    Level_Data level = record.data;
    for (const std::string& name : record.virusNames) {
      auto kind = std::find(kinds.begin(), kinds.end(), name);
      // Adds one handle for each listed name, so a name given twice appears twice in the level.
      level.virus.push_back(templates[static_cast<std::size_t>(kind - kinds.begin())]);
    }
    resolved.push_back(std::move(level));
  }
  return resolved;
}

// The file's anchors replace the templates' own, however many it gives.
void PlaceAnchors(platform::Scene& scene, PowerManager& powers, const std::vector<platform::Vector3>& anchors) {
  // The count is matched first, then the positions are set. With six objects and four positions
  // the last two objects are destroyed; with four and six, two are created; an empty list removes
  // them all.
  while (powers.powerPostion.size() > anchors.size()) {
    platform::Destroy(*powers.powerPostion.back());
    powers.powerPostion.pop_back();
  }
  while (powers.powerPostion.size() < anchors.size())
    powers.powerPostion.emplace_back(&scene.CreateObject("Power Anchor"));
  for (std::size_t i = 0; i < anchors.size(); ++i) powers.powerPostion[i]->transform().SetPosition(anchors[i]);
}

// After the power templates, which set the scheduler's defaults and place its anchors.
void TunePowers(platform::Scene& scene, PowerManager& powers, const Tuning& tuning) {
  // The list starts from the anchors' present positions, so the tuning begins from them as it does
  // from the other fields' defaults.
  std::vector<platform::Vector3> anchors;
  for (const auto& anchor : powers.powerPostion) anchors.push_back(anchor->transform().position());
  std::vector<TuningField> fields{
      {"powerCollectTime", &powers.powerCollectTime}, {"radius", &powers.radius}, {"powerPostion", &anchors}};
  // Each row gives its field's name in the file and a pointer to the PowerManager member for its
  // run length, which is turned here into an address in this manager. A new row in the table is
  // tuned without a change here.
  for (const PowerRow& power : PowerTable()) fields.push_back({power.record().runLengthField, &(powers.*power.runLength)});
  tuning.Apply(kPowerTuningSection, fields);
  PlaceAnchors(scene, powers, anchors);
}

}  // namespace

void BuildMainScene(platform::Scene& scene, const std::vector<LevelRecord>& levels, const Tuning& tuning) {
  // The registry is made first because the steps below store their results in it.
  auto& registry = scene.CreateObject("Script Manager").AddComponent<ScriptManger>();
  BuildStage(scene, tuning);

  auto& powers = scene.CreateObject("Power Manager").AddComponent<PowerManager>();
  registry.powerManager = &powers;
  auto& controller = scene.CreateObject("Game Controller").AddComponent<GameController>();
  registry.gameController = &controller;
  Player& player = BuildCharacter(scene, tuning);
  registry.player = &player;
  controller.playerScript = &player;
  // The templates take the controller, so it is created above, and they must exist before the
  // levels' names can be resolved to them.
  controller.level_Datas = ResolveLevels(levels, BuildVirusTemplates(scene, controller, tuning));
  registry.generateVirus = &BuildSpawner(scene, tuning);

  registry.levelFillBarPanel = &BuildHud(scene);
  scene.CreateObject("Label Clearance").AddComponent<LabelClearance>().hud =
      registry.levelFillBarPanel->levelFillBarCanvas;
  // The canvas numbers decide which panel covers which, not the order of these calls: display 10,
  // menu 20, how to play 25, end cards 30, pause 40, revive 50, rate-us 60.
  registry.mainPanel = &BuildMainMenu(scene);
  BuildMenuServices(registry.mainPanel->gameObject(), *registry.mainPanel);
  BuildMenuLinks(registry.mainPanel->gameObject(), *registry.mainPanel);
  BuildHowToPlayPanel(scene, *registry.mainPanel);
  registry.pausePanel = &BuildPausePanel(scene);
  registry.adsPanel = &BuildAdsPanel(scene);
  registry.gameOverPanel = &BuildGameOverPanel(scene);
  registry.gameWinPanel = &BuildGameWinPanel(scene);
  registry.rateUsPanel = &BuildRateUsPanel(scene);
  BuildFocusRing(scene);
  // The hint waits until here because it needs the win panel's canvas as well as the display.
  BuildAimHint(*registry.levelFillBarPanel).passed = registry.gameWinPanel->gameWinCanvas;
  scene.CreateObject("Frame Pacing").AddComponent<FramePacing>();
  BuildSoundEffects(scene);
  // The boot scene may have ended before the music's loops were ready: no game without them.
  LoopHandOver::Finish();
  scene.CreateObject("Interruptions").AddComponent<InterruptionHandler>();
  BuildPowerTemplates(scene, powers);
  TunePowers(scene, powers, tuning);
  // Here, not in the boot scene: the check retries while the player plays (see FirebaseInit).
  scene.CreateObject("Firebase Init").AddComponent<FirebaseInit>();
}
