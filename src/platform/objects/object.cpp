/*
 * Gives each object an id made of a slot and a generation, and resolves ids back to pointers.
 * Construction registers the object and destruction frees its slot for reuse, while handles keep
 * only the id and look it up on each use. Copying a handle also reports it to the clone context,
 * and its destruction withdraws it.
 */
#include "platform/objects/object.h"

#include "platform/objects/clone.h"

namespace platform {

Object::Object() : id_(ObjectRegistry::Register(this)) {}
Object::Object(const Object&) : id_(ObjectRegistry::Register(this)) {}
Object::~Object() { ObjectRegistry::Unregister(id_); }

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() {
  static std::vector<Slot> slots(1);  // slot 0 stays empty: the null id points there
  return slots;
}

std::vector<uint32_t>& ObjectRegistry::FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}

ObjectId ObjectRegistry::Register(Object* object) {
  auto& slots = Slots();
  auto& free = FreeSlots();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.push_back({});
  }
  // Taken only after the push above, which may move the slots.
  Slot& slot = slots[index];
  slot.object = object;
  // Both registering and unregistering raise the generation: a slot's first object gets 1, its
  // release makes it 2, and the next object gets 3, so an id holding 1 no longer matches.
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
  auto& slots = Slots();
  // A null or stale id is ignored, so a slot cannot enter the free list twice.
  if (id.slot == 0 || id.slot >= slots.size() || slots[id.slot].generation != id.generation) return;
  slots[id.slot].object = nullptr;
  slots[id.slot].generation += 1;  // every handle to the old object is stale from now on
  FreeSlots().push_back(id.slot);
}

Object* ObjectRegistry::Find(ObjectId id) {
  auto& slots = Slots();
  if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
  const Slot& slot = slots[id.slot];
  return slot.generation == id.generation ? slot.object : nullptr;
}


HandleBase::HandleBase(const HandleBase& other) : id_(other.id_) { CloneContext::Track(this); }

HandleBase& HandleBase::operator=(const HandleBase& other) {
  id_ = other.id_;
  CloneContext::Track(this);
  return *this;
}

HandleBase::~HandleBase() { CloneContext::Untrack(this); }

}  // namespace platform
