#pragma once
// The heads-up display shown while playing (level, score bar, health bar, the place for power
// badges and the pause button) and the pause panel it swaps with.
class AimHint;
class FocusRing;
class LevelFillBarPanel;
class PausePanel;
namespace platform {
class Scene;
}

LevelFillBarPanel& BuildHud(platform::Scene& scene);
// The first game's "TAP TO AIM" hint over the display.
AimHint& BuildAimHint(LevelFillBarPanel& hud);
PausePanel& BuildPausePanel(platform::Scene& scene);
// The ring around the button the keys would press.
FocusRing& BuildFocusRing(platform::Scene& scene);
