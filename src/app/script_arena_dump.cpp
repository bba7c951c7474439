/*
 * Turns the live arena into JSON values for the state dump. Viruses, tablets, pickups and badges
 * are gathered from the world through ScriptLiveComponents, while the character and the power
 * manager come from the ScriptManger registry and may be absent. Numeric figures such as positions
 * and speeds pass through ScriptStateDump::Number. The methods only read, so a dump leaves the
 * game as it was.
 */
#include "app/script_arena_dump.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/script_live_components.h"
#include "app/script_pickup_clock.h"
#include "app/script_screen_dump.h"
#include "app/script_state_dump.h"
#include "flow/script_manger.h"
#include "platform/objects/game_object.h"
#include "platform/objects/math.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "player/tablet.h"
#include "powers/pickup_classes.h"
#include "powers/power_manager.h"
#include "powers/power_pickup.h"
#include "ui/power_timer.h"
#include "viruses/enemy.h"

namespace script {
namespace {

using Json = nlohmann::json;

// A pickup without an entry in the class table is still listed, under the general name.
const char* PickupClassName(const PowerPickup& pickup) {
  const PickupClass* found = PickupClassOf(pickup);
  return found != nullptr ? found->name : "PowerPickup";
}

const PowerManager* Powers() { return ScriptManger::Find(&ScriptManger::powerManager); }

// The power whose picture the badge shows; the badge itself carries no name.
std::string BadgePower(const PowerTimer& badge, const PowerManager* powers) {
  // Without a manager or an icon there is nothing to compare, so the badge is listed as "?" and
  // not dropped.
  const platform::Image* icon = badge.iconImg.Get();
  if (powers == nullptr || icon == nullptr) return "?";
  // The match is on the texture itself: if two powers shared one picture, the first entry in
  // badgeIcons would give the name.
  for (const auto& entry : powers->badgeIcons)
    if (entry.second == icon->texture) return entry.first;
  return "?";
}

}  // namespace

Json ScriptArenaDump::Viruses(const platform::World& world) {
  std::vector<const Enemy*> live = ScriptLiveComponents::Of<Enemy>(world);
  // Stable, so viruses that share a slot number keep the order in which they were gathered and
  // repeated dumps stay comparable.
  std::stable_sort(live.begin(), live.end(), [](const Enemy* a, const Enemy* b) { return a->ownIndex < b->ownIndex; });
  Json viruses = Json::array();
  for (const Enemy* virus : live) {
    const platform::Vector3 at = virus->gameObject().transform().position();
    viruses.push_back({{"slot", virus->ownIndex},
                       {"kind", virus->enemyTypes},
                       {"x", ScriptStateDump::Number(at.x)},
                       {"z", ScriptStateDump::Number(at.z)},
                       {"speed", ScriptStateDump::Number(virus->speed)},
                       {"isFollow", virus->isFollow},
                       {"isBack", virus->isBack},
                       {"thunder", static_cast<bool>(virus->thundPowerGO)},
                       {"life", ScriptStateDump::Number(virus->life)},
                       {"hits", virus->kill}});
  }
  return viruses;
}

// A bare count; unlike the viruses and pickups, tablets are dumped without positions.
Json ScriptArenaDump::Tablets(const platform::World& world) {
  return ScriptLiveComponents::Of<Tablet>(world).size();
}

Json ScriptArenaDump::Pickups(const platform::World& world, const ScriptPickupClock& clock, double realTime) {
  Json pickups = Json::array();
  for (const PowerPickup* pickup : ScriptLiveComponents::Of<PowerPickup>(world)) {
    const platform::GameObject& object = pickup->gameObject();
    const platform::Vector3 at = object.transform().position();
    pickups.push_back({{"class", PickupClassName(*pickup)},
                       {"x", ScriptStateDump::Number(at.x)},
                       {"z", ScriptStateDump::Number(at.z)},
                       {"age", ScriptStateDump::Number(static_cast<float>(clock.AgeOf(object, realTime)))}});
  }
  return pickups;
}

Json ScriptArenaDump::Badges(const platform::World& world) {
  Json badges = Json::object();
  const PowerManager* powers = Powers();
  for (const PowerTimer* badge : ScriptLiveComponents::Of<PowerTimer>(world)) {
    // A timer object can be live while its badge is not on screen; only what the player could see
    // is listed.
    if (!platform::UiSystem::IsVisible(badge->gameObject())) continue;
    const platform::TextLabel* label = badge->timerTxt.Get();
    // The value is the label's text as displayed, a JSON string; a badge without a label gets
    // null.
    ScriptScreenDump::AddByName(badges, BadgePower(*badge, powers), label != nullptr ? Json(label->text) : Json());
  }
  return badges;
}

Json ScriptArenaDump::Character() {
  const Player* player = ScriptManger::Find(&ScriptManger::player);
  if (player == nullptr) return nullptr;
  const platform::Vector3 facing = player->gameObject().transform().forward();
  // With x as the first argument the angle starts at +z and grows towards +x: facing (1, 0, 0)
  // gives 90, and (0, 0, -1) gives 180.
  const float aim = std::atan2(facing.x, facing.z) * 180.0f / 3.14159265f;
  // Powers() is checked first, so FiresDoubleShots is not called without a power manager. The aim
  // is rounded to a tenth of a degree: 33.333 becomes 333 after scaling and rounding, then 33.3.
  return {{"force", ScriptStateDump::Number(player->force)},
          {"fireRate", ScriptStateDump::Number(player->fireRate)},
          {"doubleShot", Powers() != nullptr && player->FiresDoubleShots()},
          {"life", ScriptStateDump::Number(player->playerLife)},
          {"aim", ScriptStateDump::Number(std::round(aim * 10) / 10)}};
}

}  // namespace script
