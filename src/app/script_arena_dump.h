#pragma once
// What happens in the arena, for the state dump: the viruses with their movement and life, the
// tablets in flight, the pickups lying about, the countdown badges of the running powers and the
// character's own figures.
#include <nlohmann/json.hpp>

namespace platform {
class World;
}

namespace script {

class ScriptPickupClock;

class ScriptArenaDump {
 public:
  // Live viruses by slot: kind, floor position, speed, follow and knock-back flags, thunder coat,
  // life left and hits taken.
  static nlohmann::json Viruses(const platform::World& world);
  static nlohmann::json Tablets(const platform::World& world);
  // Lying pickups in the order they were placed: class, floor position and real seconds lain.
  static nlohmann::json Pickups(const platform::World& world, const ScriptPickupClock& clock, double realTime);
  // Running badges: the power's name to the seconds the badge shows.
  static nlohmann::json Badges(const platform::World& world);
  // force, fireRate, doubleShot, life and aim (degrees about the vertical, 0 along +z); null
  // without a character.
  static nlohmann::json Character();
};

}  // namespace script
