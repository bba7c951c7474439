#pragma once
// The character in the middle of the arena: a pill on a turret base that turns to aim, with its
// skins, two muzzles, the tablet it fires, the muzzle effects and the floating "+N" label.
class Player;
class Tuning;
namespace platform {
class Scene;
}

Player& BuildCharacter(platform::Scene& scene, const Tuning& tuning);
