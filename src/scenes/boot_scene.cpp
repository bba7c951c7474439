#include "scenes/boot_scene.h"

#include "flow/loading.h"
#include "platform/scene.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/leaderboard.h"
#include "scenes/audio_builder.h"

void BuildBootScene(platform::Scene& scene) {
  scene.CreateObject("Loading").AddComponent<Loading>();
  BuildBackgroundMusic(scene);
  scene.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
  scene.CreateObject("Game Services").AddComponent<Leaderboard>();
}
