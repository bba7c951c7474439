/*
 * Decides at the start whether a pickup's name is shown, then counts its time and fades it out.
 * The titles already shown are shared by all pickups and start afresh when the power scheduler
 * changes.
 */
#include "powers/pickup_name.h"

#include <algorithm>
#include <set>

#include "flow/script_manger.h"
#include "platform/objects/time.h"
#include "powers/power_manager.h"

namespace {

struct Introduced {
  platform::Handle<PowerManager> game;
  std::set<std::string> titles;
};

Introduced& Seen() {
  static Introduced seen;
  return seen;
}

}  // namespace

bool PickupName::FirstOfItsKind() const {
  PowerManager* game = ScriptManger::Find(&ScriptManger::powerManager);
  if (game == nullptr) return false;
  Introduced& seen = Seen();
  // A handle, not a pointer: a new game's scheduler may sit where the last one's was.
  if (seen.game.Get() != game) seen = Introduced{platform::Handle<PowerManager>(game), {}};
  // The insert both asks and records: it yields true only for a title not yet in the set.
  return seen.titles.insert(title).second;
}

void PickupName::OnStart() {
  platform::Canvas* canvas = label.Get();
  if (canvas == nullptr || gameObject().IsTemplate()) return;
  const bool first = FirstOfItsKind();
  canvas->SetEnabled(first);
  shownFor_ = first ? 0 : -1;
}

void PickupName::OnFrame() {
  platform::Canvas* canvas = label.Get();
  if (canvas == nullptr || shownFor_ < 0) return;
  shownFor_ += platform::Time::UnscaledDeltaTime();
  // Above 1 until 2.4 seconds, so the name is fully opaque; at 2.7 seconds it is 0.3 / 0.6 = 0.5.
  canvas->alpha = std::clamp((kShownSeconds - shownFor_) / kFadeSeconds, 0.0f, 1.0f);
  if (shownFor_ >= kShownSeconds) {
    canvas->SetEnabled(false);
    shownFor_ = -1;
  }
}
