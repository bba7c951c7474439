#pragma once
// Remapping references while a template tree is copied.
// While a CloneContext is open, every Handle that is copied is recorded. The copier maps each
// source object id to its copy's id; Finish() then points every recorded handle whose target lies
// inside the copied tree at the corresponding copy. References outside the tree stay as they are.
#include <unordered_map>
#include <unordered_set>

#include "platform/objects/object.h"

namespace platform {

class CloneContext {
 public:
  CloneContext();
  ~CloneContext();
  CloneContext(const CloneContext&) = delete;
  CloneContext& operator=(const CloneContext&) = delete;

  void Map(ObjectId source, ObjectId copy);
  void Finish();

  static void Track(HandleBase* handle);
  static void Untrack(HandleBase* handle);

 private:
  static uint64_t Key(ObjectId id) { return (uint64_t{id.slot} << 32) | id.generation; }
  std::unordered_map<uint64_t, ObjectId> map_;
  std::unordered_set<HandleBase*> tracked_;
  CloneContext* previous_;
};

}  // namespace platform
