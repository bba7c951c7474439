#pragma once
// Which pairs of bodies touch, step by step, and which of them began to in the last step.
// Offers: begun contacts in a stable order (by the bodies' join order, whatever order the
// touching pairs came in). A body that leaves touches nothing at the next step, and one that
// rejoins has a new join number, so its touches begin afresh.
#include <cstdint>
#include <vector>

#include "platform/physics/physics.h"

namespace platform {

class PhysicsBody;

class ContactTracker {
 public:
  // Collects a pair that is close at the end of this step, and whether it touches for sure;
  // repeats and either order are fine. A touching pair keeps touching while it stays close, so
  // that bodies pressed together do not flicker in and out of contact.
  void Close(const PhysicsBody& one, const PhysicsBody& other, bool touches);
  // Ends the step: the pairs that touch for sure and were not touching before have begun.
  void EndStep();
  std::vector<ContactBegin> TakeBegun();

 private:
  struct Key {
    uint64_t first;
    uint64_t second;
    auto operator<=>(const Key&) const = default;
  };
  struct Touch {
    Key key;
    const PhysicsBody* first;
    const PhysicsBody* second;
    bool touches;
  };

  std::vector<Touch> collected_;
  std::vector<Key> touching_;  // sorted
  std::vector<Key> next_;      // kept between steps so that a step does not allocate
  std::vector<ContactBegin> begun_;
};

}  // namespace platform
