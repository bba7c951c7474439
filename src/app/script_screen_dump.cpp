/*
 * Reads the visible interface and the worn skin out of the live game as JSON. Labels and buttons
 * are walked from the world, filtered by one visibility test and gathered under their object
 * names, while the switches and the skin are reached through the registry. What the registry
 * cannot supply becomes null, so a scene without a menu or a player can be dumped too.
 */
#include "app/script_screen_dump.h"

#include <algorithm>
#include <string>

#include "app/script_live_components.h"
#include "flow/script_manger.h"
#include "platform/rendering/material.h"
#include "platform/rendering/texture.h"
#include "platform/interface/ui.h"
#include "player/player.h"
#include "ui/main_panel.h"

namespace script {
namespace {

using Json = nlohmann::json;

bool Shown(const platform::Component& element) {
  return element.isActiveAndEnabled() && platform::UiSystem::IsVisible(element.gameObject());
}

Json IconName(const platform::Handle<platform::Image>& icon) {
  const platform::Image* image = icon.Get();
  if (image == nullptr || !image->texture) return nullptr;
  return image->texture->name();
}

}  // namespace

void ScriptScreenDump::AddByName(Json& entries, const std::string& name, Json value) {
  if (!entries.contains(name)) {
    entries[name] = std::move(value);
    return;
  }
  Json& entry = entries[name];
  // The second value under a name wraps the first in a list: "A" then "B" gives ["A", "B"], and a
  // third is appended. The test looks at the stored type, so a first value must not itself be an
  // array.
  if (!entry.is_array()) entry = Json::array({entry});
  entry.push_back(std::move(value));
}

Json ScriptScreenDump::Texts(const platform::World& world) {
  Json texts = Json::object();
  for (const platform::TextLabel* label : ScriptLiveComponents::Of<platform::TextLabel>(world))
    if (Shown(*label)) AddByName(texts, label->gameObject().name, label->text);
  return texts;
}

Json ScriptScreenDump::Buttons(const platform::World& world) {
  Json buttons = Json::object();
  for (const platform::Button* button : ScriptLiveComponents::Of<platform::Button>(world))
    if (Shown(*button)) AddByName(buttons, button->gameObject().name, button->interactable);
  return buttons;
}

Json ScriptScreenDump::Switches() {
  const MainPanel* menu = ScriptManger::Find(&ScriptManger::mainPanel);
  if (menu == nullptr) return nullptr;
  return {{"Sound", IconName(menu->soundImage)}, {"Vibrate", IconName(menu->vibrateImage)}};
}

Json ScriptScreenDump::Skin() {
  const Player* player = ScriptManger::Find(&ScriptManger::player);
  if (player == nullptr || !player->playerMaterial) return nullptr;
  const auto worn = player->playerMaterial->mainTexture();
  const auto& skins = player->playerSkin;
  const auto found = std::find(skins.begin(), skins.end(), worn);
  // A texture that the list lacks reads as null. When the list holds it twice, the first position
  // is reported, counted from 0.
  if (!worn || found == skins.end()) return nullptr;
  return {{"index", found - skins.begin()}, {"name", worn->name()}};
}

}  // namespace script
