/*
 * Plays the game by looking at which panel is shown and queueing pointer input for it. Once per
 * reaction time a decision either presses the button that panel needs or, during play, aims at an
 * object in the world. Both ways end in one tap, which spans two frames: the press is queued at
 * once and its position kept in releaseAt_, and the next call queues the release there before
 * anything else is decided. gameStarted_ links the press on the play button to the line logged at
 * the end of that game.
 */
#include "app/bot.h"

#include <cstdio>
#include <limits>
#include <variant>

#include "app/script_button_finder.h"
#include "data/number_text.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/rendering/camera.h"
#include "platform/objects/engine.h"
#include "platform/objects/log.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "powers/power_pickup.h"
#include "ui/ads_panel.h"
#include "ui/game_over_panel.h"
#include "ui/game_win_panel.h"
#include "ui/level_fill_bar_panel.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/rate_us_panel.h"
#include "viruses/enemy.h"

namespace {

// Closer than this, a virus matters more than any pickup.
constexpr float kThreatDistance = 3.5f;

}  // namespace

// A pending release comes before the clock check and uses up the call, so a press is followed by
// its release one frame later and two taps cannot overlap.
void Bot::BeforeFrame() {
  if (releaseAt_) {
    const platform::Vector2 at = *releaseAt_;
    engine_.QueueInput([at](platform::InputState& input) {
      input.pointerWentUp = true;
      input.pointerPosition = at;
    });
    releaseAt_.reset();
    return;
  }
  const double now = platform::Time::RealSinceStart();
  if (now < nextDecision_) return;
  // Counted from now, not from the missed deadline, so a slow frame causes no burst of decisions:
  // one taken at 1.10 s allows the next from 1.35 s.
  nextDecision_ = now + kReactionSeconds;
  Decide();
}

void Bot::Decide() {
  ScriptManger* registry = ScriptManger::Find();
  if (registry == nullptr || !registry->mainPanel) return;
  // The first shown panel in this chain wins, so its order decides which one is answered when
  // several are up together.
  if (Shown(registry->rateUsPanel->rateUsCanvas)) {
    Press("RateLaterButton");
  } else if (Shown(registry->gameWinPanel->gameWinCanvas)) {
    FinishGame(true);
    Press("NextButton");
  } else if (Shown(registry->gameOverPanel->gameOverCanvas)) {
    FinishGame(false);
    Press("RetryButton");
  } else if (Shown(registry->adsPanel->adsCanvas)) {
    // Game time stands still while the video plays: leave the video alone until it is over.
    if (platform::Time::TimeScale() > 0) Press("WatchVideoButton");
  } else if (Shown(registry->mainPanel->mainCanvas) && registry->mainPanel->lestStartGameBtn->interactable) {
    Press("PlayButton");
    // Set again on each press, so the duration runs from the last one. This is game time, while
    // the reaction clock above is real time.
    gameStarted_ = platform::Time::SinceStart();
  } else if (Shown(registry->levelFillBarPanel->levelFillBarCanvas) && platform::Time::TimeScale() > 0) {
    Aim();
  }
}

void Bot::FinishGame(bool passed) {
  // The result panel can stay up over several decisions; clearing the start time makes the first
  // of them log and the rest return here.
  if (!gameStarted_) return;
  const double seconds = platform::Time::SinceStart() - *gameStarted_;
  gameStarted_.reset();
  const GameController& controller = ScriptManger::Require(&ScriptManger::gameController);
  // currentLevel counts from zero, so 0 is logged as level 1.
  const std::string level = std::to_string(controller.currentLevel + 1);
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.1f", seconds);
  if (passed) {
    platform::Log::Info("bot: level " + level + " passed in " + duration + " s");
  } else {
    platform::Log::Info("bot: level " + level + " lost with " +
                        NumberText::General(ScriptManger::Require(&ScriptManger::player).totalPoints) + " points after " + duration +
                        " s");
  }
}

void Bot::Aim() {
  if (auto target = Target()) {
    const platform::Camera* camera = platform::Camera::Main();
    if (camera == nullptr) return;
    const platform::Vector3 screen = camera->WorldToScreenPoint(*target, platform::Input::ScreenSize());
    Tap({screen.x, screen.y});
  }
}

// The nearest virus, or a pickup while every virus is still far away.
std::optional<platform::Vector3> Bot::Target() const {
  std::optional<platform::Vector3> virus;
  std::optional<platform::Vector3> pickup;
  float nearestVirus = std::numeric_limits<float>::max();
  float nearestPickup = std::numeric_limits<float>::max();
  for (const auto& object : engine_.world().objects()) {
    if (!object->IsAlive() || object->IsTemplate() || object->IsBeingDestroyed() || !object->activeInHierarchy())
      continue;
    const platform::Vector3 at = object->transform().position();
    // Distance is taken from the world's origin with height ignored: an object at (3, 5, 4) is 5
    // away.
    const float distance = glm::length(platform::Vector3{at.x, 0, at.z});
    if (object->GetComponent<Enemy>() != nullptr && distance < nearestVirus) {
      nearestVirus = distance;
      virus = at;
    } else if (object->GetComponent<PowerPickup>() != nullptr && distance < nearestPickup) {
      nearestPickup = distance;
      pickup = at;
    }
  }
  // With no virus nearestVirus keeps its huge starting value, so a pickup is chosen. A virus at
  // exactly 3.5 still beats it.
  if (pickup && nearestVirus > kThreatDistance) return pickup;
  return virus;
}

void Bot::Press(const std::string& buttonName) {
  auto found = script::ScriptButtonFinder::Find(engine_.world(), buttonName);
  const auto* button = std::get_if<platform::Handle<platform::Button>>(&found);
  // Without a usable button nothing is queued; a later decision tries again if the panel is still
  // shown.
  if (button == nullptr || !*button) return;
  if (auto rect = platform::UiSystem::ScreenRect((*button)->gameObject(), platform::Input::ScreenSize()))
    Tap(rect->center());
}

void Bot::Tap(platform::Vector2 screenPoint) {
  engine_.QueueInput([screenPoint](platform::InputState& input) {
    input.pointerWentDown = input.pointerHeld = true;
    input.pointerPosition = screenPoint;
  });
  releaseAt_ = screenPoint;
}
