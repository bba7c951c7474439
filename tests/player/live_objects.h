#pragma once
// Finds the live copies a behaviour made, by name.
#include <string>
#include <vector>

#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"

namespace player_tests {

inline std::vector<platform::GameObject*> LiveNamed(platform::Engine& engine, const std::string& name) {
  std::vector<platform::GameObject*> found;
  for (const auto& object : engine.world().objects())
    if (object->name == name && object->IsAlive()) found.push_back(object.get());
  return found;
}

}  // namespace player_tests
