/*
 * Stores placement relative to a parent and works out world values by walking up the parent chain
 * at each call. Setters for world values go the other way, undoing the parent's placement to get
 * local ones. Parent and child pointers are kept in step by SetParent and DetachFromParent.
 */
#include "platform/objects/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Vector3 Transform::position() const {
  if (parent_ == nullptr) return localPosition;
  return Vector3(parent_->LocalToWorld() * glm::vec4(localPosition, 1.0f));
}

void Transform::SetPosition(Vector3 world) {
  if (parent_ == nullptr) {
    localPosition = world;
    return;
  }
  localPosition = Vector3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(world, 1.0f));
}

Quaternion Transform::rotation() const {
  if (parent_ == nullptr) return localRotation;
  return glm::normalize(parent_->rotation() * localRotation);
}

void Transform::SetRotation(Quaternion world) {
  world = glm::normalize(world);
  localRotation = parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
}

void Transform::SetEulerAngles(Vector3 degrees) { SetRotation(math::Euler(degrees)); }
void Transform::SetLocalEulerAngles(Vector3 degrees) { localRotation = math::Euler(degrees); }

Vector3 Transform::forward() const { return rotation() * math::kLocalForward; }
Vector3 Transform::right() const { return rotation() * math::kLocalRight; }
Vector3 Transform::up() const { return rotation() * math::kLocalUp; }

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
  Quaternion turn = math::Euler(eulerDegrees);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the object's own axes; the world case multiplies the
    // world rotation on the left.
    localRotation = glm::normalize(localRotation * turn);
  } else {
    SetRotation(turn * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint) {
  Vector3 direction = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation is kept.
  if (glm::length(direction) < 1e-6f) return;
  SetRotation(math::LookRotation(direction));
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  if (newParent != nullptr && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // Read before the parent changes, as both are derived from it. Scale is not compensated: moving
  // from no parent to one scaled by 2 doubles the object's world size.
  Vector3 worldPosition = position();
  Quaternion worldRotation = rotation();
  DetachFromParent();
  parent_ = newParent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
  }
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = parent_; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

glm::mat4 Transform::LocalToWorld() const {
  // Applied right to left: scale, rotate, translate. Under an unrotated root parent at x = 10 with
  // scale 2, a child at local x = 1 ends up at x = 12.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                    glm::scale(glm::mat4(1.0f), localScale);
  return parent_ == nullptr ? local : parent_->LocalToWorld() * local;
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

}  // namespace platform
