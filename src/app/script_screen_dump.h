#pragma once
// What the screen shows, for the state dump: the visible labels with their text, the visible
// buttons with whether they take a press, the menu switches' icons and the worn skin.
#include <nlohmann/json.hpp>

namespace platform {
class World;
}

namespace script {

class ScriptScreenDump {
 public:
  // Object name to text; names that several visible labels share map to their texts in order.
  static nlohmann::json Texts(const platform::World& world);
  // Object name to the interactable flag, grouped as the texts are.
  static nlohmann::json Buttons(const platform::World& world);
  // "Sound" and "Vibrate" to the name of the picture on their menu button; null off the menu.
  static nlohmann::json Switches();
  // The worn skin's position in the character's list and its picture's name; null without one.
  static nlohmann::json Skin();
  // Adds `value` under `name`: a second value under one name turns the entry into a list.
  static void AddByName(nlohmann::json& entries, const std::string& name, nlohmann::json value);
};

}  // namespace script
