#pragma once
namespace platform {
class Scene;
}

// One of the three arenas: scenery only.
void BuildArenaScene(platform::Scene& scene, int arena);
