#include "scenes/boot_scene.h"

#include "flow/loading.h"
#include "platform/objects/scene.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/leaderboard.h"
#include "scenes/audio_builder.h"
#include "scenes/ui_kit.h"

namespace {

using ui_kit::palette::kCoral;
using ui_kit::palette::kWhite;

// The title on the arena's own night colour, so the wait between games reads as the game's.
void BuildTitleCard(platform::Scene& scene) {
  platform::GameObject& root = ui_kit::MakeCanvas(scene, "Title Card", 0, true).gameObject();
  ui_kit::Panel(root, "Night", {{0.5f, 0.5f}, {0, 0}, {4000, 4000}}, {0.07f, 0.09f, 0.16f, 1}, 0);
  // A pill lying on its side: a coral half and a white half.
  ui_kit::Panel(root, "Pill Coral Half", {{0.5f, 0.5f}, {-40, 90}, {120, 80}}, kCoral, 40);
  ui_kit::Panel(root, "Pill White Half", {{0.5f, 0.5f}, {40, 90}, {120, 80}}, kWhite, 40);
  ui_kit::Panel(root, "Pill Seam", {{0.5f, 0.5f}, {0, 90}, {40, 80}}, kCoral, 0);
  ui_kit::Label(root, "PILLSTORM", {{0.5f, 0.5f}, {0, -20}, {480, 90}}, 64, ui_kit::palette::kSun, true);
  ui_kit::Label(root, "Tap where the viruses are", {{0.5f, 0.5f}, {0, -84}, {440, 32}}, 22, {1, 1, 1, 0.7f});
}

}  // namespace

void BuildBootScene(platform::Scene& scene) {
  scene.CreateObject("Loading").AddComponent<Loading>();
  BuildTitleCard(scene);
  BuildBackgroundMusic(scene);
  scene.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
  scene.CreateObject("Game Services").AddComponent<Leaderboard>();
}
