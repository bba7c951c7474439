#include "ui/aim_hint.h"

#include "data/pref_keys.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/storage/prefs.h"
#include "platform/objects/time.h"
#include "ui/panel.h"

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
  if (hint->activeSelf() == done_) hint->SetActive(!done_);
}

void AimHint::Dismiss() {
  done_ = true;
  platform::Prefs::SetInt(pref_keys::kAimHint, 1);
}
