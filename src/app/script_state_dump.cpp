#include "app/script_state_dump.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/number_text.h"
#include "flow/game_controller.h"
#include "flow/script_manger.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "player/player.h"
#include "powers/power_manager.h"
#include "viruses/enemy.h"

namespace script {

using Json = nlohmann::json;

Json ScriptStateDump::Capture(platform::Engine& engine) {
  Json state;
  state["frame"] = engine.clock().frameCount();
  state["time"] = Number(static_cast<float>(engine.clock().time()));
  state["scenes"] = Scenes(engine);
  const GameController* controller = ScriptManger::Find(&ScriptManger::gameController);
  state["level"] = controller != nullptr ? Json(controller->currentLevel) : Json();
  state.update(Character());
  state["timeScale"] = Number(engine.clock().timeScale());
  state["panels"] = Panels(engine);
  state["viruses"] = Viruses(engine);
  state["powers"] = Powers();
  state["prefs"] = Prefs();
  return state;
}

Json ScriptStateDump::Number(float value) {
  if (!std::isfinite(value)) return Json();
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
  if (player == nullptr) return {{"score", nullptr}, {"life", nullptr}};
  return {{"score", Number(player->totalPoints)}, {"life", Number(player->playerLife)}};
}

Json ScriptStateDump::Panels(platform::Engine& engine) {
  Json names = Json::array();
  for (const platform::Canvas* canvas : platform::UiSystem::ScreenCanvasesInDrawOrder(engine.world()))
    names.push_back(canvas->gameObject().name);
  return names;
}

Json ScriptStateDump::Viruses(platform::Engine& engine) {
  std::vector<const Enemy*> live;
  for (const auto& object : engine.world().objects()) {
    if (!object->IsAlive()) continue;
    if (const Enemy* virus = object->GetComponent<Enemy>()) live.push_back(virus);
  }
  std::stable_sort(live.begin(), live.end(), [](const Enemy* a, const Enemy* b) { return a->ownIndex < b->ownIndex; });
  Json viruses = Json::array();
  for (const Enemy* virus : live) viruses.push_back({{"slot", virus->ownIndex}, {"kind", virus->enemyTypes}});
  return viruses;
}

Json ScriptStateDump::Powers() {
  const ScriptManger* registry = ScriptManger::Find();
  const PowerManager* powers = registry != nullptr ? registry->powerManager.Get() : nullptr;
  if (powers == nullptr) return nullptr;
  return {
      {"thundPowerActive", powers->thundPowerActive},   {"bombPowerActive", powers->bombPowerActive},
      {"speedSlowPowerActive", powers->speedSlowPowerActive}, {"shieldPowerActive", powers->shieldPowerActive},
      {"shootPowerActive", powers->shootPowerActive},   {"toxicPowerActive", powers->toxicPowerActive},
      {"playerHPowerActive", powers->playerHPowerActive}, {"rocketPowerActive", powers->rocketPowerActive},
      {"shootStart", powers->shootStart},
  };
}

Json ScriptStateDump::Prefs() {
  Json values = Json::object();
  const platform::PrefsStore* store = platform::Prefs::Current();
  if (store == nullptr) return values;
  for (const auto& [key, value] : store->Entries()) {
    if (const float* number = std::get_if<float>(&value))
      values[key] = Number(*number);
    else
      std::visit([&entry = values[key]](const auto& stored) { entry = stored; }, value);
  }
  return values;
}

}  // namespace script
