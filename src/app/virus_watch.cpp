/*
 * Measures how long a running game leaves the player without a virus on screen. AfterFrame reads
 * the clock, drops the current empty stretch when GameRuns says no, and otherwise asks
 * AnyVirusInView whether the stretch ends or grows. The results stay in the object for the
 * header's getters.
 */
#include "app/virus_watch.h"

#include <algorithm>

#include "flow/script_manger.h"
#include "platform/rendering/camera.h"
#include "platform/objects/engine.h"
#include "platform/objects/time.h"
#include "ui/ads_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "viruses/enemy.h"

namespace {

constexpr platform::Vector2 kScreen{540, 960};

}  // namespace

void VirusWatch::AfterFrame() {
  const double now = platform::Time::SinceStart();
  if (!GameRuns()) {
    emptySince_.reset();
    return;
  }
  // Set once and not cleared between games, so the first-virus delay counts from the first game
  // alone.
  if (!gameStarted_) gameStarted_ = now;
  if (AnyVirusInView()) {
    if (!firstInView_) firstInView_ = now - *gameStarted_;
    emptySince_.reset();
    return;
  }
  // The first empty frame adds 0; a stretch begun at 10.0 and still empty at 12.5 gives 2.5.
  if (!emptySince_) emptySince_ = now;
  longestEmpty_ = std::max(longestEmpty_, now - *emptySince_);
}

// The heads-up display is up and game time runs: neither paused nor at the revive offer.
bool VirusWatch::GameRuns() const {
  ScriptManger* registry = ScriptManger::instance.Get();
  if (registry == nullptr || !registry->levelFillBarPanel || !registry->adsPanel) return false;
  const platform::Canvas* hud = registry->levelFillBarPanel->levelFillBarCanvas.Get();
  const platform::Canvas* offer = registry->adsPanel->adsCanvas.Get();
  return hud != nullptr && hud->enabled() && (offer == nullptr || !offer->enabled()) &&
         platform::Time::TimeScale() > 0;
}

bool VirusWatch::AnyVirusInView() const {
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return false;
  for (const auto& object : engine_.world().objects()) {
    if (!object->IsAlive() || object->IsTemplate() || object->IsBeingDestroyed() || !object->activeInHierarchy())
      continue;
    if (object->GetComponent<Enemy>() == nullptr) continue;
    const platform::Vector3 seen = camera->WorldToScreenPoint(object->transform().position(), kScreen);
    // The edges count as on screen, so x = 540 passes.
    if (seen.z > 0 && seen.x >= 0 && seen.x <= kScreen.x && seen.y >= 0 && seen.y <= kScreen.y) return true;
  }
  return false;
}
