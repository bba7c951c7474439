#include "ui/interruption_handler.h"

#include "flow/script_manger.h"
#include "platform/objects/application.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "platform/objects/world.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/pause_panel.h"
#include "ui/rate_us_panel.h"

namespace {

bool Shown(const platform::Handle<platform::Canvas>& canvas) {
  const platform::Canvas* shown = canvas.Get();
  return shown != nullptr && shown->enabled() && shown->gameObject().activeInHierarchy();
}

}  // namespace

void InterruptionHandler::OnEnable() { platform::Application::PauseChanged.Add(this, &InterruptionHandler::ApplicationPaused); }

void InterruptionHandler::OnDisable() {
  platform::Application::PauseChanged.Remove(this, &InterruptionHandler::ApplicationPaused);
}

void InterruptionHandler::OnFrame() {
  if (platform::Input::BackPressed()) Back();
}

// Playing: the display is up with nothing over it and game time runs.
bool InterruptionHandler::Playing() {
  const ScriptManger& r = ScriptManger::Require();
  return Shown(r.levelFillBarPanel->levelFillBarCanvas) && !Shown(r.adsPanel->adsCanvas) &&
         !Shown(r.gameOverPanel->gameOverCanvas) && !Shown(r.gameWinPanel->gameWinCanvas) &&
         !Shown(r.pausePanel->mainCanvas) && platform::Time::TimeScale() > 0;
}

void InterruptionHandler::ApplicationPaused(bool paused) {
  if (paused && Playing()) ScriptManger::Require(&ScriptManger::levelFillBarPanel).TimeScale_Zero();
}

// The topmost of the game's panels decides; the revive offer and the end panels ignore back,
// their own buttons and countdown being the way on.
void InterruptionHandler::Back() {
  if (SdkScreenOpen()) return;
  ScriptManger& r = ScriptManger::Require();
  if (Shown(r.rateUsPanel->rateUsCanvas)) {
    r.rateUsPanel->OffCanvas();
  } else if (Shown(r.adsPanel->adsCanvas) || Shown(r.gameOverPanel->gameOverCanvas) ||
             Shown(r.gameWinPanel->gameWinCanvas)) {
    return;
  } else if (Shown(r.pausePanel->mainCanvas)) {
    r.pausePanel->TimeScale_One();
  } else if (Playing()) {
    r.levelFillBarPanel->TimeScale_Zero();
  } else if (Shown(r.mainPanel->mainCanvas)) {
    platform::Application::Quit();
  }
}

bool InterruptionHandler::SdkScreenOpen() const {
  for (const auto& object : gameObject().world().objects()) {
    if (!object->IsAlive() || object->IsTemplate() || !object->activeInHierarchy()) continue;
    const auto* canvas = object->GetComponent<platform::Canvas>();
    // Only a screen with buttons of its own takes the back key; a notice (the sign-in banner) does not.
    if (canvas != nullptr && canvas->enabled() && canvas->sortingOrder >= kSdkScreenOrder &&
        object->GetComponentInChildren<platform::Button>() != nullptr)
      return true;
  }
  return false;
}
