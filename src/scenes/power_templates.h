#pragma once
// The templates of the powers: the eight pickups, the countdown badge, the thunder and shield
// coats, the rocket, the toxic blob and the healing effect, and the anchors pickups are placed
// around. Fills every template field of the scheduler.
namespace platform {
class Scene;
}
class PowerManager;

void BuildPowerTemplates(platform::Scene& scene, PowerManager& powers);
