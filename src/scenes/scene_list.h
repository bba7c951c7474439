#pragma once
namespace platform {
class SceneManager;
}

// Registers the game's scenes in list order: boot, main, then the three arenas.
void RegisterGameScenes(platform::SceneManager& scenes);
