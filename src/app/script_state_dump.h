#pragma once
// The game's state as one JSON object, for scripts that check where a run has got to: frame and
// game time, the loaded scenes, level, score and life, the time scale, the visible panels, the
// live viruses, the power scheduler's flags and every stored preference. What the current scene
// does not have (no character in the boot scene) reads as null.
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace script {

class ScriptStateDump {
 public:
  static nlohmann::json Capture(platform::Engine& engine);
  // A float as the game shows it (120, 62.5, 0.1), null when it is not a finite number.
  static nlohmann::json Number(float value);

 private:
  static nlohmann::json Scenes(platform::Engine& engine);
  static nlohmann::json Character();
  static nlohmann::json Panels(platform::Engine& engine);
  static nlohmann::json Viruses(platform::Engine& engine);
  static nlohmann::json Powers();
  static nlohmann::json Prefs();
};

}  // namespace script
