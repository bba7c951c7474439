#pragma once
// The ten virus templates and the spawner that copies them into the arena.
// Every virus stands on the floor with its spiky body above its origin, wears a life label
// that floats over it, and bursts in its own colour.
#include <string>
#include <vector>

#include "platform/objects/object.h"

class Enemy;
class GameController;
class GenerateVirus;
class Tuning;
namespace platform {
class Scene;
}

// One template per kind, in the order of LevelTableFile::VirusKinds; also handed to the
// controller's ten kind fields.
std::vector<platform::Handle<Enemy>> BuildVirusTemplates(platform::Scene& scene, GameController& controller,
                                                         const Tuning& tuning);

GenerateVirus& BuildSpawner(platform::Scene& scene, const Tuning& tuning);
