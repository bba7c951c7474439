#pragma once
// Scene objects: a name, one tag, an active flag, a transform and components.
// Objects are owned by the world; their transforms link parents and children.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/transform.h"

namespace platform {

class Scene;
class World;

class GameObject : public Object {
 public:
  GameObject(World& world, std::string objectName, Scene* scene, bool isTemplate);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  // Alive: brought to life in a scene and not yet being destroyed. Templates never are.
  bool IsAlive() const { return state_ == State::Alive; }
  bool IsTemplate() const { return isTemplate_; }
  bool IsBeingDestroyed() const { return state_ == State::Destroying; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }
  // Rises with every object made; the world's list is not kept in this order.
  uint64_t creationOrder() const { return sequence_; }

  // A child object in the same scene (or template).
  GameObject& CreateChild(std::string childName);

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  // This object first, then its children depth-first; inactive children are searched too.
  template <class T>
  T* GetComponentInChildren() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Scene;
  enum class State { Dormant, Alive, Destroying };

  void Attach(std::unique_ptr<Component> component);

  World* world_;
  Scene* scene_;
  bool isTemplate_;
  bool activeSelf_ = true;
  bool persistent_ = false;
  State state_ = State::Dormant;
  std::size_t worldIndex_ = 0;
  uint64_t sequence_ = 0;  // creation order, for a stable order of life-cycle steps
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "only components can be added");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& added = *component;
  static_cast<Component&>(added).clone_ = [](const Component& source) -> std::unique_ptr<Component> {
    return std::make_unique<T>(static_cast<const T&>(source));
  };
  Attach(std::move(component));
  return added;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& component : components_)
    if (auto* found = dynamic_cast<T*>(component.get())) return found;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (T* found = GetComponent<T>()) return found;
  for (Transform* child : transform_.children())
    if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren() const {
  std::vector<T*> all;
  for (const auto& component : components_)
    if (auto* found = dynamic_cast<T*>(component.get())) all.push_back(found);
  for (Transform* child : transform_.children()) {
    auto below = child->gameObject().GetComponentsInChildren<T>();
    all.insert(all.end(), below.begin(), below.end());
  }
  return all;
}

}  // namespace platform
