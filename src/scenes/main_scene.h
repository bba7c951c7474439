#pragma once
#include <vector>

#include "data/level_table_file.h"

class Tuning;
namespace platform {
class Scene;
}

// The main scene: the registry and every manager and panel it names, the character, the
// virus templates and spawner, the stage, the sounds, and the level table with its virus
// names turned into templates; the tuning's values go into the behaviours as they are built.
void BuildMainScene(platform::Scene& scene, const std::vector<LevelRecord>& levels, const Tuning& tuning);
