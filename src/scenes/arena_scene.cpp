#include "scenes/arena_scene.h"

#include "platform/scene.h"

#include <string>

void BuildArenaScene(platform::Scene& scene, int arena) {
  scene.CreateObject("Arena " + std::to_string(arena + 1)).tag = "OtherObject";
}
