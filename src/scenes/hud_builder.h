#pragma once
// The heads-up display shown while playing (level, score bar, health bar, the place for power
// badges and the pause button) and the pause panel it swaps with.
class LevelFillBarPanel;
class PausePanel;
namespace platform {
class Scene;
}

LevelFillBarPanel& BuildHud(platform::Scene& scene);
PausePanel& BuildPausePanel(platform::Scene& scene);
