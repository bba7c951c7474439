/*
 * Turns each step's close pairs into newly begun contacts. Close gathers pairs, EndStep compares
 * them with the sorted keys of the step before, and TakeBegun hands over and empties what has
 * piled up.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>
#include <utility>

#include "platform/physics/physics_body.h"

namespace platform {

void ContactTracker::Close(const PhysicsBody& one, const PhysicsBody& other, bool touches) {
  // The lower join number goes first, so (7, 3) and (3, 7) share one key.
  if (one.sequence() < other.sequence())
    collected_.push_back({{one.sequence(), other.sequence()}, &one, &other, touches});
  else
    collected_.push_back({{other.sequence(), one.sequence()}, &other, &one, touches});
}

void ContactTracker::EndStep() {
  // Sure touches first within each pair, so the first entry of a pair tells whether it touches.
  std::sort(collected_.begin(), collected_.end(), [](const Touch& a, const Touch& b) {
    return a.key != b.key ? a.key < b.key : a.touches > b.touches;
  });
  next_.clear();
  for (const Touch& touch : collected_) {
    if (!next_.empty() && next_.back() == touch.key) continue;
    bool was = std::binary_search(touching_.begin(), touching_.end(), touch.key);
    // A pair that is merely close can keep an old contact alive but not begin one.
    if (!was && !touch.touches) continue;
    next_.push_back(touch.key);
    if (!was) begun_.push_back({touch.first->handle(), touch.second->handle()});
  }
  collected_.clear();
  // next_ was filled in key order, so touching_ stays sorted for the binary search.
  std::swap(touching_, next_);
}

std::vector<ContactBegin> ContactTracker::TakeBegun() { return std::exchange(begun_, {}); }

}  // namespace platform
