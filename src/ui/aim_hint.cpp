#include "ui/aim_hint.h"

#include "data/pref_keys.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "platform/objects/world.h"
#include "platform/rendering/camera.h"
#include "ui/panel.h"
#include "viruses/enemy.h"

namespace {

// A press on one of the display's own buttons (pause) is no aim.
bool OnButtonOf(const platform::Canvas& hud, platform::Vector2 point) {
  for (platform::GameObject* element : platform::UiSystem::ElementsInDrawOrder(hud)) {
    if (element->GetComponent<platform::Button>() == nullptr) continue;
    auto rect = platform::UiSystem::ScreenRect(*element, platform::Input::ScreenSize());
    if (rect && rect->Contains(point)) return true;
  }
  return false;
}

}  // namespace

void AimHint::OnStart() { done_ = platform::Prefs::GetInt(pref_keys::kAimHint) == 1; }

void AimHint::OnFrame() {
  if (!hint) return;
  const bool playing = !done_ && Shown(hud);
  if (playing && platform::Time::TimeScale() > 0 && platform::Input::GetPointerDown() &&
      !OnButtonOf(*hud, platform::Input::PointerPosition()))
    Dismiss();
  if (!done_ && Shown(passed)) Dismiss();
  const bool show = !done_ && !AVirusUnder();
  if (hint->activeSelf() != show) hint->SetActive(show);
}

// Measured on the hint's place whether it is shown or not, so it comes back once the way is clear.
bool AimHint::AVirusUnder() const {
  const platform::Camera* camera = platform::Camera::Main();
  const platform::Vector2 screen = platform::Input::ScreenSize();
  const auto rect = platform::UiSystem::ScreenRect(*hint, screen);
  if (camera == nullptr || !rect) return false;
  // A virus's body and life label reach this far round its centre on the screen.
  const platform::Vector2 margin = screen * 0.08f;
  const platform::Rect around{rect->min - margin, rect->max + margin};
  for (const auto& object : gameObject().world().objects()) {
    if (!object->IsAlive() || object->IsTemplate() || !object->activeInHierarchy()) continue;
    if (object->GetComponent<Enemy>() == nullptr) continue;
    const platform::Vector3 seen = camera->WorldToScreenPoint(object->transform().position(), screen);
    if (around.Contains({seen.x, seen.y})) return true;
  }
  return false;
}

void AimHint::Dismiss() {
  done_ = true;
  platform::Prefs::SetInt(pref_keys::kAimHint, 1);
}
