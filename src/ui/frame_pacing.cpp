#include "ui/frame_pacing.h"

#include "flow/script_manger.h"
#include "platform/objects/engine.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/main_panel.h"
#include "ui/rate_us_panel.h"

namespace {

bool Shown(const platform::Handle<platform::Canvas>& canvas) {
  const platform::Canvas* shown = canvas.Get();
  return shown != nullptr && shown->enabled();
}

}  // namespace

void FramePacing::OnFrame() {
  platform::Engine::Current().SetFrameRateLimit(CalmScreen() ? kCalmFramesPerSecond : 0);
}

void FramePacing::OnDisable() { platform::Engine::Current().SetFrameRateLimit(0); }

bool FramePacing::CalmScreen() {
  const ScriptManger* registry = ScriptManger::Find();
  if (registry == nullptr) return false;
  if (platform::Time::TimeScale() == 0) return true;
  const MainPanel* menu = registry->mainPanel.Get();
  const AdsPanel* offer = registry->adsPanel.Get();
  const GameOverPanel* over = registry->gameOverPanel.Get();
  const GameWinPanel* passed = registry->gameWinPanel.Get();
  const RateUsPanel* rate = registry->rateUsPanel.Get();
  return (menu != nullptr && Shown(menu->mainCanvas)) || (offer != nullptr && Shown(offer->adsCanvas)) ||
         (over != nullptr && Shown(over->gameOverCanvas)) || (passed != nullptr && Shown(passed->gameWinCanvas)) ||
         (rate != nullptr && Shown(rate->rateUsCanvas));
}
