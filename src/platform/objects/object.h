#pragma once
// Objects and weak handles.
// Offers: every scene object and component is an Object with an id {slot, generation}; a
// Handle<T> names one and reads as gone (nullptr, false) once it has been destroyed, so the game
// never holds a raw pointer across frames. Copying a Handle while a template copy is being made
// records it, so references inside the copied tree can be pointed at the copy (see clone.h).
// Limits: main thread only; slots are reused, generations make stale handles safe.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform {

struct ObjectId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 never names a live object
  bool operator==(const ObjectId&) const = default;
};

class Object {
 public:
  Object();
  Object(const Object&);  // a copy is a new object with an id of its own
  Object& operator=(const Object&) { return *this; }
  virtual ~Object();
  ObjectId Id() const { return id_; }

 private:
  ObjectId id_;
};

class ObjectRegistry {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Find(ObjectId id);

 private:
  struct Slot {
    Object* object = nullptr;
    uint32_t generation = 0;
  };
  static std::vector<Slot>& Slots();
  static std::vector<uint32_t>& FreeSlots();
};

// The untyped part of a handle; also what template copies track and remap.
class HandleBase {
 public:
  HandleBase() = default;
  explicit HandleBase(const Object* object) : id_(object ? object->Id() : ObjectId{}) {}
  HandleBase(const HandleBase& other);
  HandleBase& operator=(const HandleBase& other);
  ~HandleBase();

  ObjectId Id() const { return id_; }
  bool Alive() const { return ObjectRegistry::Find(id_) != nullptr; }
  void Reset() { id_ = {}; }

 protected:
  Object* Raw() const { return ObjectRegistry::Find(id_); }

 private:
  friend class CloneContext;
  ObjectId id_;
};

template <class T>
class Handle : public HandleBase {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* object) : HandleBase(object) {}
  // Handles convert the way pointers do: Handle<Derived> to Handle<Base>.
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& other) : HandleBase(other.Get()) {}

  T* Get() const { return static_cast<T*>(Raw()); }
  explicit operator bool() const { return Alive(); }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Handle& other) const { return Id() == other.Id(); }
  bool operator==(const T* object) const { return Get() == object; }

 private:
  T* Checked() const {
    T* object = Get();
    if (object == nullptr) {
      // A destroyed object used as if it lived is a bug in the caller, never a game state.
      std::fputs("fatal: use of a destroyed or unset object\n", stderr);
      std::abort();
    }
    return object;
  }
};

}  // namespace platform
