#pragma once
namespace platform {
class Scene;
}

// The boot scene: the boot wait and the long-lived services, which must exist before the main
// scene's controller is created.
void BuildBootScene(platform::Scene& scene);
