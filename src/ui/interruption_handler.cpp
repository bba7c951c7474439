#include "ui/interruption_handler.h"

#include "platform/objects/application.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/interface/ui.h"
#include "platform/objects/world.h"

void InterruptionHandler::OnEnable() { platform::Application::PauseChanged.Add(this, &InterruptionHandler::ApplicationPaused); }

void InterruptionHandler::OnDisable() {
  platform::Application::PauseChanged.Remove(this, &InterruptionHandler::ApplicationPaused);
}

void InterruptionHandler::OnStart() { panels_ = Panel::All(gameObject().world()); }

void InterruptionHandler::OnFrame() {
  if (platform::Input::BackPressed()) Back();
  if (platform::Input::PausePressed()) StartButton();
}

// A gamepad's Start does what back does on the panels that pause and resume; elsewhere nothing.
void InterruptionHandler::StartButton() {
  if (SdkScreenOpen()) return;
  const Panel* top = Panel::Topmost(panels_);
  if (top != nullptr && top->startIsBack && top->back) top->back();
}

void InterruptionHandler::ApplicationPaused(bool paused) {
  if (!paused) return;
  const Panel* top = Panel::Topmost(panels_);
  if (top != nullptr && top->backOnFocusLoss && top->back) top->back();
}

void InterruptionHandler::Back() {
  if (SdkScreenOpen()) return;
  const Panel* top = Panel::Topmost(panels_);
  if (top != nullptr && top->back) top->back();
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
