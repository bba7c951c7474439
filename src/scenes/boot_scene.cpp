#include "scenes/boot_scene.h"

#include "flow/loading.h"
#include "platform/scene.h"
#include "services/google_mobile_ads_demo_script.h"
#include "services/leaderboard.h"
#include "ui/background_audio.h"

void BuildBootScene(platform::Scene& scene) {
  scene.CreateObject("Loading").AddComponent<Loading>();
  scene.CreateObject("Background Audio").AddComponent<BackgroundAudio>();
  scene.CreateObject("Ads Service").AddComponent<GoogleMobileAdsDemoScript>();
  scene.CreateObject("Game Services").AddComponent<Leaderboard>();
}
