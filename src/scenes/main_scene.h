#pragma once
namespace platform {
class Scene;
}

// The main scene: the registry, the controller, the character, the spawner, the power
// scheduler, the panels and the sound-effects manager.
void BuildMainScene(platform::Scene& scene);
