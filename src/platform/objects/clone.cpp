/*
 * Keeps the open clone contexts as a stack linked through previous_, with current as the
 * innermost. Handles report to that one alone, or to none when no context is open, so contexts
 * must close in reverse order.
 */
#include "platform/objects/clone.h"

namespace platform {
namespace {
CloneContext* current = nullptr;
}

CloneContext::CloneContext() : previous_(current) { current = this; }

CloneContext::~CloneContext() { current = previous_; }

void CloneContext::Map(ObjectId source, ObjectId copy) { map_[Key(source)] = copy; }

void CloneContext::Finish() {
  // Stop tracking first: the remap itself must not record anything.
  CloneContext* self = current;
  current = previous_;
  for (HandleBase* handle : tracked_) {
    auto found = map_.find(Key(handle->id_));
    if (found != map_.end()) handle->id_ = found->second;
  }
  tracked_.clear();
  current = self;
}

void CloneContext::Track(HandleBase* handle) {
  if (current != nullptr) current->tracked_.insert(handle);
}

// A handle that dies while a context is open must leave tracked_, or Finish would write through a
// dangling pointer.
void CloneContext::Untrack(HandleBase* handle) {
  if (current != nullptr) current->tracked_.erase(handle);
}

}  // namespace platform
