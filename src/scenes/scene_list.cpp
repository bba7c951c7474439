/*
 * Pairs each scene name with the function that fills that scene.
 */
#include "scenes/scene_list.h"

#include <string>

#include "data/scene_names.h"
#include "platform/objects/scene.h"
#include "scenes/arena_scene.h"
#include "scenes/boot_scene.h"
#include "scenes/main_scene.h"

void RegisterGameScenes(platform::SceneManager& scenes, std::shared_ptr<const std::vector<LevelRecord>> levels,
                        std::shared_ptr<const Tuning> tuning) {
  scenes.Register(kBootSceneName, BuildBootScene);
  // The lambda holds its own shared pointers, keeping the levels and tuning alive for as long as
  // the builder is.
  scenes.Register(kMainSceneName,
                  [levels, tuning](platform::Scene& scene) { BuildMainScene(scene, *levels, *tuning); });
  // Names count from 1, indices from 0: "Arena 1" builds arena 0.
  for (int arena = 0; arena < kArenaCount; ++arena)
    scenes.Register("Arena " + std::to_string(arena + 1),
                    [arena](platform::Scene& scene) { BuildArenaScene(scene, arena); });
}
