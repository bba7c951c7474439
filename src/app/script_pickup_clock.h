#pragma once
// How long each lying pickup has lain, as a player watching would time it: the real time since
// the end of the frame it was first seen after. The pickups themselves keep no such time; the
// runner looks after every frame it runs.
#include <cstdint>
#include <map>

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace script {

class ScriptPickupClock {
 public:
  // Notes the pickups that have appeared since the last look and forgets those gone.
  void Look(const platform::World& world, double realTime);
  // Real seconds since the pickup was first seen; 0 for one not seen yet.
  double AgeOf(const platform::GameObject& pickup, double realTime) const;

 private:
  std::map<uint64_t, double> firstSeen_;  // by creation order
};

}  // namespace script
