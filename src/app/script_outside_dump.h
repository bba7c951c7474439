#pragma once
// What the game did towards the outside, for the state dump: the addresses it asked the system to
// open, its sound, the vibrations, the game services' sign-in and reports, and the scene-list
// positions of the loaded scenes.
#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace script {

class ScriptOutsideDump {
 public:
  static nlohmann::json Opened();
  // music (the background music plays), paused (all audio held), effectsMuted (the sound switch
  // keeps effects from starting) and started (the clips started last, oldest first).
  static nlohmann::json Audio();
  static nlohmann::json Vibrations();
  // signedIn, scores (board, value, accepted) in order, achievements (id to the last progress
  // reported and whether it was accepted).
  static nlohmann::json Services();
  // Scene name to its position in the scene list.
  static nlohmann::json SceneIndex(platform::Engine& engine);
};

}  // namespace script
