#pragma once
// One object's body in the Bullet world; only PhysicsWorld makes and steps these.
// Offers: the body built from the object's enabled colliders and rigid body, rebuilt when their
// settings or the object's world scale change; before a step the placement from the transform
// and a dynamic body's velocity, gravity and forces; after it, a dynamic body's placement and
// velocity written back.
// Relies on: the world updating the parts (SetParts) before any of them is destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/objects/object.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace platform {

class GameObject;
class Rigidbody;

class PhysicsBody {
 public:
  PhysicsBody(GameObject& object, uint64_t sequence, btDiscreteDynamicsWorld& world);
  ~PhysicsBody();
  PhysicsBody(const PhysicsBody&) = delete;
  PhysicsBody& operator=(const PhysicsBody&) = delete;

  void SetParts(std::vector<Collider*> colliders, Rigidbody* rigidbody);
  void BeforeStep(Vector3 gravity, float seconds);
  void AfterStep();

  GameObject& object() const { return object_; }
  const Handle<GameObject>& handle() const { return handle_; }
  // Join order; names the body for the whole of its stay in the world.
  uint64_t sequence() const { return sequence_; }
  static const PhysicsBody& Of(const btCollisionObject& bulletObject);

 private:
  enum class Motion { Fixed, Dynamic, Kinematic };
  // Everything the Bullet body is built from: when it changes, the body is rebuilt.
  struct Form {
    std::vector<ColliderShape> shapes;
    Vector3 scale{1, 1, 1};
    Motion motion = Motion::Fixed;
    float mass = 0;
    bool operator==(const Form&) const = default;
  };
  struct Shapes;

  void ReadForm(Form& form) const;
  void Rebuild();
  std::unique_ptr<btCollisionObject> MakeMoving();
  void Join();
  void Leave();
  void Place();
  void PushMotion(Vector3 gravity, float seconds);
  bool IsTrigger() const;
  void WarnIfMixed() const;

  GameObject& object_;
  Handle<GameObject> handle_;
  uint64_t sequence_;
  btDiscreteDynamicsWorld& world_;
  std::vector<Collider*> colliders_;
  Rigidbody* rigidbody_ = nullptr;
  Form built_;
  Form read_;  // kept between steps so that reading the form does not allocate
  std::unique_ptr<Shapes> shapes_;
  std::unique_ptr<btCollisionObject> body_;
  btRigidBody* rigid_ = nullptr;  // body_ when it moves
  Vector3 placedPosition_{0, 0, 0};
  Quaternion placedRotation_{1, 0, 0, 0};
};

}  // namespace platform
