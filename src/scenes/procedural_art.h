#pragma once
// Pictures the game draws in code at start-up: the character's skins and the menu's icons.
// White-on-clear icons, so a button's own colour shows through them.
#include <memory>
#include <vector>

#include "platform/objects/math.h"
#include "platform/rendering/texture.h"

namespace art {

// The skins the menu's arrows cycle through: two-coloured pills with a seam between the halves.
std::vector<std::shared_ptr<platform::Texture>> PlayerSkins();

std::shared_ptr<platform::Texture> SoundIcon(bool on);
std::shared_ptr<platform::Texture> VibrateIcon(bool on);
std::shared_ptr<platform::Texture> PauseIcon();
std::shared_ptr<platform::Texture> ArrowIcon(bool pointsRight);
// A finger tapping, with the ripple of its touch: the first game's hint.
std::shared_ptr<platform::Texture> TapIcon();
// The game's icon: a two-coloured pill across a rounded night-blue square (window, desktop entry).
std::shared_ptr<platform::Texture> AppIcon(int size);
// Floor tiles with a thin grout line, tinted by the material colour.
std::shared_ptr<platform::Texture> FloorTiles(platform::Color tile, platform::Color grout, int tilesAcross);

}  // namespace art
