#pragma once
#include <memory>
#include <vector>

#include "data/level_table_file.h"
#include "data/tuning_file.h"

namespace platform {
class SceneManager;
}

// The game's scene list: the boot scene, the main scene with the given level table and tuning,
// the arenas.
void RegisterGameScenes(platform::SceneManager& scenes, std::shared_ptr<const std::vector<LevelRecord>> levels,
                        std::shared_ptr<const Tuning> tuning);
