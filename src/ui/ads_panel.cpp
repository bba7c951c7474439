/*
 * Runs the offer as one routine: OnCanvas opens the panel and starts AdsTimer, which drains the
 * bar until CloseToGameOver hands the screen to the game-over panel. A stored flag other than 0
 * skips the offer altogether. OffCanvas ends the countdown along with the panel.
 */
#include "ui/ads_panel.h"

#include "data/pref_keys.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "player/player.h"
#include "services/google_mobile_ads_demo_script.h"
#include "ui/game_over_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/panel_widgets.h"

namespace {
}

void AdsPanel::OnCanvas() {
  if (platform::Prefs::GetInt(pref_keys::kAdsVideo) != 0) {
    CloseToGameOver();
    return;
  }
  offerOpen_ = true;
  PanelWidgets::Show(adsCanvas, true);
  PanelWidgets::SetFill(adsTimer, 1);
  // Opened again while counting: one countdown, from the start, not two draining the same time.
  StopAll();
  StartRoutine(AdsTimer());
}

void AdsPanel::OffCanvas() {
  offerOpen_ = false;
  PanelWidgets::Show(adsCanvas, false);
  StopAll();
}

void AdsPanel::StopAll() { StopAllRoutines(); }

void AdsPanel::WatchVideoClick() {
  // The countdown is left running here; without an ads instance the click does nothing.
  if (GoogleMobileAdsDemoScript* ads = GoogleMobileAdsDemoScript::Instance.Get()) ads->Show_R();
}

platform::Routine AdsPanel::AdsTimer() {
  timer = kCountdownSeconds;
  while (true) {
    timer -= platform::Time::DeltaTime();
    // 2.5 s in, 7.5 of the 10 s are left and the bar stands at 0.75.
    PanelWidgets::SetFill(adsTimer, timer / kCountdownSeconds);
    // Game time: a paused game or a playing video freezes the countdown.
    co_await platform::WaitSeconds{platform::Time::DeltaTime()};
    if (timer <= 0) {
      CloseToGameOver();
      co_return;
    }
  }
}

void AdsPanel::CloseToGameOver() {
  ScriptManger& registry = ScriptManger::Require();
  Player& player = *registry.player;
  registry.mainPanel->OffCanvas();
  registry.levelFillBarPanel->OffCanvas();
  registry.gameOverPanel->OnCanvas();
  registry.gameOverPanel->Score(player.totalPoints);
  registry.gameOverPanel->PerCompleted(player.totalPoints, player.targetPoints);
  registry.gameController->Replay_DestroyEnemy();
  player.PlayerHelthReset();
  // Reached from AdsTimer, this stops the routine that is making the call; only its co_return is
  // left to run.
  OffCanvas();
}
