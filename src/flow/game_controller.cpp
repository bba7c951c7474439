#include "flow/game_controller.h"

#include "platform/scene.h"
#include "services/google_mobile_ads_demo_script.h"

void GameController::OnCreate() {
  controller = this;
  int map = GoogleMobileAdsDemoScript::Instance->GetMap();
  platform::LoadSceneAdditive(map);
}
