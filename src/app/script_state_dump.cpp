/*
 * Gathers one snapshot of the running game into a JSON object, partly from the engine, the
 * registry and the preferences directly, partly from the screen, arena and outside dumps. Capture
 * fills in every field first and then, if names were given, copies just those into a smaller
 * object. The field names are written both in Capture's assignments and in FieldNames, and the two
 * have to stay in step.
 */
#include "app/script_state_dump.h"

#include <cmath>

#include "app/script_arena_dump.h"
#include "app/script_outside_dump.h"
#include "app/script_screen_dump.h"
#include "data/number_text.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/objects/engine.h"
#include "platform/interface/ui_focus.h"
#include "platform/storage/prefs.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"

namespace script {

using Json = nlohmann::json;

Json ScriptStateDump::Capture(platform::Engine& engine, const ScriptPickupClock& pickups,
                              const std::vector<std::string>& fields) {
  const platform::World& world = engine.world();
  const double realTime = engine.clock().realTime();
  Json state;
  state["frame"] = engine.clock().frameCount();
  state["time"] = Number(static_cast<float>(engine.clock().time()));
  state["scenes"] = Scenes(engine);
  state["sceneIndex"] = ScriptOutsideDump::SceneIndex(engine);
  const GameController* controller = ScriptManger::Find(&ScriptManger::gameController);
  state["level"] = controller != nullptr ? Json(controller->currentLevel) : Json();
  // Merges the score and life keys into the top level; the "character" entry below is a separate
  // object from the arena dump.
  state.update(Character());
  state["character"] = ScriptArenaDump::Character();
  state["timeScale"] = Number(engine.clock().timeScale());
  state["panels"] = Panels(engine);
  state["texts"] = ScriptScreenDump::Texts(world);
  state["buttons"] = ScriptScreenDump::Buttons(world);
  state["keyFocus"] = KeyFocus();
  state["switches"] = ScriptScreenDump::Switches();
  state["skin"] = ScriptScreenDump::Skin();
  state["viruses"] = ScriptArenaDump::Viruses(world);
  state["tablets"] = ScriptArenaDump::Tablets(world);
  state["pickups"] = ScriptArenaDump::Pickups(world, pickups, realTime);
  state["badges"] = ScriptArenaDump::Badges(world);
  state["powers"] = Powers();
  state["opened"] = ScriptOutsideDump::Opened();
  state["audio"] = ScriptOutsideDump::Audio();
  state["vibrations"] = ScriptOutsideDump::Vibrations();
  state["services"] = ScriptOutsideDump::Services();
  state["prefs"] = Prefs();
  if (fields.empty()) return state;
  Json chosen;
  // `at` throws for a key that was not filled in above, so names must match exactly. A repeated
  // name just writes the same entry again.
  for (const std::string& field : fields) chosen[field] = state.at(field);
  return chosen;
}

// A field added to Capture needs its name here too. The list is built on the first call and its
// views point at string literals, so the returned reference stays valid.
const std::vector<std::string_view>& ScriptStateDump::FieldNames() {
  static const std::vector<std::string_view> names = {
      "frame",   "time",    "scenes",  "sceneIndex", "level",   "score",      "life",     "character",
      "timeScale", "panels", "texts",  "buttons",    "switches", "skin",      "viruses",  "tablets",
      "pickups", "badges",  "powers",  "opened",     "audio",   "vibrations", "services", "prefs",
      "keyFocus",
  };
  return names;
}

Json ScriptStateDump::KeyFocus() {
  const platform::Button* focused = platform::UiFocus::Focused();
  return focused != nullptr ? Json(focused->gameObject().name) : Json();
}

Json ScriptStateDump::Number(float value) {
  if (!std::isfinite(value)) return Json();
  // Going through text keeps the short form: 0.1f widened straight to a double would be written as
  // 0.10000000149011612, while parsing "0.1" gives 0.1. The text has to be valid JSON, as parse
  // throws otherwise.
  return Json::parse(NumberText::General(value));
}

Json ScriptStateDump::Scenes(platform::Engine& engine) {
  Json names = Json::array();
  for (const platform::Scene* scene : engine.scenes().LoadedScenes()) names.push_back(scene->name());
  return names;
}

Json ScriptStateDump::Character() {
  const ScriptManger* registry = ScriptManger::Find();
  const Player* player = registry != nullptr ? registry->player.Get() : nullptr;
  // Both keys exist even without a player, so asking Capture for "score" alone yields null instead
  // of an exception.
  if (player == nullptr) return {{"score", nullptr}, {"life", nullptr}};
  return {{"score", Number(player->totalPoints)}, {"life", Number(player->playerLife)}};
}

Json ScriptStateDump::Panels(platform::Engine& engine) {
  Json names = Json::array();
  for (const platform::Canvas* canvas : platform::UiSystem::ScreenCanvasesInDrawOrder(engine.world()))
    names.push_back(canvas->gameObject().name);
  return names;
}

Json ScriptStateDump::Powers() {
  const ScriptManger* registry = ScriptManger::Find();
  const PowerManager* powers = registry != nullptr ? registry->powerManager.Get() : nullptr;
  if (powers == nullptr) return nullptr;
  Json flags = Json::object();
  // `power.active` is a pointer to a PowerManager member, so a new table row appears in the dump
  // without a change here; `shootStart` is added separately.
  for (const PowerRow& power : PowerTable()) flags[power.activeField] = powers->*power.active;
  flags["shootStart"] = powers->shootStart;
  return flags;
}

Json ScriptStateDump::Prefs() {
  Json values = Json::object();
  const platform::PrefsStore* store = platform::Prefs::Current();
  // Without a store the result is an empty object, where Powers returns null without its manager.
  if (store == nullptr) return values;
  for (const auto& [key, value] : store->Entries()) {
    // Floats are picked out first to get Number's short form and its null for non-finite values;
    // the visitor stores the other types as they are.
    if (const float* number = std::get_if<float>(&value))
      values[key] = Number(*number);
    else
      std::visit([&entry = values[key]](const auto& stored) { entry = stored; }, value);
  }
  return values;
}

}  // namespace script
