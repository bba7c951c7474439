/*
 * Holds the parts of a scene object that work with the world. Activation changes and child
 * creation go through the world, while components are owned here and handed to it to be started.
 */
#include "platform/objects/game_object.h"

#include "platform/objects/world.h"

namespace platform {

GameObject::GameObject(World& world, std::string objectName, Scene* scene, bool isTemplate)
    : name(std::move(objectName)), world_(&world), scene_(scene), isTemplate_(isTemplate) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
  for (const Transform* t = &transform_; t != nullptr; t = t->parent())
    if (!t->gameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) { world_->SetActive(*this, value); }

GameObject& GameObject::CreateChild(std::string childName) {
  GameObject& child = world_->CreateObject(std::move(childName), scene_, isTemplate_);
  child.transform().SetParent(&transform_, false);
  return child;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* attached = component.get();
  // The owner is set before the activation below, so a component coming to life already has its
  // object.
  attached->owner_ = this;
  components_.push_back(std::move(component));
  // A component added to a live object comes to life at once.
  if (state_ == State::Alive) world_->ActivateComponent(*attached);
}

}  // namespace platform
