#pragma once
// Transforms: placement of a scene object relative to its parent, and the world values derived
// through the parents. World values are computed on demand, so they are never stale.
#include <vector>

#include "platform/objects/math.h"

namespace platform {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Relative to the parent.
  Vector3 localPosition{0, 0, 0};
  Quaternion localRotation{1, 0, 0, 0};
  Vector3 localScale{1, 1, 1};

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  void SetEulerAngles(Vector3 degrees);
  void SetLocalEulerAngles(Vector3 degrees);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  // Turns by Euler angles about the object's own axes or the world's.
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
  // Turns so that forward points at the point, with up towards world up.
  void LookAt(Vector3 worldPoint);

  Transform* parent() const { return parent_; }
  // keepWorld: the object stays where it is in the world; otherwise its local values are kept.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  bool IsChildOf(const Transform& ancestor) const;

  glm::mat4 LocalToWorld() const;

 private:
  friend class GameObject;
  friend class World;
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace platform
