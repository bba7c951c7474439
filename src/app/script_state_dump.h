#pragma once
// The game's state as one JSON object, for scripts that check where a run has got to: frame and
// game time, the loaded scenes, level, score and life, the time scale, the visible panels, the
// live viruses, the power scheduler's flags and every stored preference, and what the player sees
// and hears besides (docs/scripting.md lists the fields). What the current scene does not have
// (no character in the boot scene) reads as null.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Engine;
}

namespace script {

class ScriptPickupClock;

class ScriptStateDump {
 public:
  // Every field, or only those in `fields` (names from FieldNames).
  static nlohmann::json Capture(platform::Engine& engine, const ScriptPickupClock& pickups,
                                const std::vector<std::string>& fields = {});
  static const std::vector<std::string_view>& FieldNames();
  // A float as the game shows it (120, 62.5, 0.1), null when it is not a finite number.
  static nlohmann::json Number(float value);

 private:
  static nlohmann::json Scenes(platform::Engine& engine);
  static nlohmann::json Character();
  static nlohmann::json Panels(platform::Engine& engine);
  static nlohmann::json Powers();
  static nlohmann::json Prefs();
  // The object name of the button the keys would press, null while no focus ring shows.
  static nlohmann::json KeyFocus();
};

}  // namespace script
