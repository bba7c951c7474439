#pragma once
// Components: what a scene object carries. Every component gets the life-cycle steps creation,
// enable, disable and destruction; behaviours (behaviour.h) add the per-frame steps.
// A component is copied with its class's copy constructor when its object is copied from a
// template; AddComponent<T> remembers how.
#include <memory>

#include "platform/objects/object.h"

namespace platform {

class GameObject;
class Transform;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled, on an object that is active in the hierarchy and alive in a scene.
  bool isActiveAndEnabled() const;

 protected:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_), clone_(other.clone_) {}
  Component& operator=(const Component&) = delete;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Lower runs earlier within each life-cycle batch and each frame; the scene registry goes first.
  virtual int ExecutionOrder() const { return 0; }

 private:
  friend class GameObject;
  friend class World;
  using CloneFn = std::unique_ptr<Component> (*)(const Component&);

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool enableRan_ = false;  // OnEnable ran and its OnDisable has not yet
  CloneFn clone_ = nullptr;
};

}  // namespace platform
