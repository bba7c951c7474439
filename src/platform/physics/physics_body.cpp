/*
 * Keeps one object and its Bullet body in line with each other. BeforeStep reads the form from the
 * colliders, scale and Rigidbody, rebuilds the Bullet body if that differs from the built form,
 * copies over a changed transform and, for a dynamic body, pushes in velocity and force. After
 * Bullet has stepped, AfterStep copies a dynamic body's placement and velocity back. built_ must
 * be filled before Rebuild, since shapes, mass, trigger flag and collision group all come from it.
 */
#include "platform/physics/physics_body.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/bullet_setup.h"
#include "platform/objects/game_object.h"
#include "platform/objects/log.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Bullet takes a mass of zero to mean a body that cannot move, so a dynamic one must stay above
// it.
constexpr float kMinMass = 1e-4f;
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMarginShare = 0.2f;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform ToBullet(Vector3 position, Quaternion rotation) {
  return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

// Under a parent the scale is the length of each matrix column, so it is never negative; a root
// object's own scale keeps its sign.
Vector3 WorldScale(const Transform& transform) {
  if (transform.parent() == nullptr) return transform.localScale;
  glm::mat4 m = transform.LocalToWorld();
  return {glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))};
}

float MaxOf(Vector3 v) { return std::max({v.x, v.y, v.z}); }

std::unique_ptr<btCollisionShape> MakeSphere(const ColliderShape& shape, Vector3 scale) {
  // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 1) gives 1.
  return std::make_unique<btSphereShape>(std::max(kMinExtent, std::abs(shape.radius) * MaxOf(scale)));
}

std::unique_ptr<btCollisionShape> MakeBox(const ColliderShape& shape, Vector3 scale) {
  // Bullet wants half extents: an edge of 2 at scale 3 gives 3. The floor keeps a flat box from
  // having no thickness.
  Vector3 half = glm::max(glm::abs(shape.size) * scale * 0.5f, Vector3(kMinExtent));
  auto box = std::make_unique<btBoxShape>(ToBullet(half));
  // Bullet's margin sits inside the box; a small box needs a thinner one.
  box->setMargin(std::min(box->getMargin(), kBoxMarginShare * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> MakeCapsule(const ColliderShape& shape, Vector3 scale) {
  float radius = std::max(kMinExtent, std::abs(shape.radius) * std::max(scale.x, scale.z));
  // Bullet's capsule height leaves out the caps: radius 0.5 and height 2 give a straight part of
  // 1, while height 0.8 gives 0, a sphere.
  float straight = std::max(0.0f, std::abs(shape.height) * scale.y - 2 * radius);
  return std::make_unique<btCapsuleShape>(radius, straight);
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& shape, Vector3 scale) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box:
      return MakeBox(shape, scale);
    case ColliderShape::Kind::Capsule:
      return MakeCapsule(shape, scale);
    case ColliderShape::Kind::Sphere:
      break;
  }
  return MakeSphere(shape, scale);
}

// The radius of a sphere that fits inside the shape, for continuous collision.
float InnerRadius(const btCollisionShape& shape) {
  btVector3 low, high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  btVector3 half = (high - low) * 0.5f;
  return std::min({half.x(), half.y(), half.z()});
}

}  // namespace

// A lone collider without an offset is used as it is; anything else goes into a compound.
struct PhysicsBody::Shapes {
  // Bullet keeps only raw pointers to shapes, so the compound and its children must both live here
  // as long as the body uses them.
  std::vector<std::unique_ptr<btCollisionShape>> owned;
  btCollisionShape* root = nullptr;

  Shapes(const std::vector<ColliderShape>& shapes, Vector3 scale) {
    if (shapes.size() == 1 && shapes[0].center == Vector3(0)) {
      owned.push_back(MakeShape(shapes[0], glm::abs(scale)));
      root = owned.back().get();
      return;
    }
    // A body without colliders comes here too and gets an empty compound, so root is never null.
    auto compound = std::make_unique<btCompoundShape>();
    for (const ColliderShape& shape : shapes) {
      owned.push_back(MakeShape(shape, glm::abs(scale)));
      // The offset keeps the scale's sign though the size does not: center x 1 at scale -2 lands
      // at -2.
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBullet(shape.center * scale)),
                              owned.back().get());
    }
    root = compound.get();
    owned.push_back(std::move(compound));
  }
};

// No Bullet body is made yet; the first BeforeStep finds body_ null and builds it.
PhysicsBody::PhysicsBody(GameObject& object, uint64_t sequence, btDiscreteDynamicsWorld& world)
    : object_(object), handle_(&object), sequence_(sequence), world_(world) {}

PhysicsBody::~PhysicsBody() { Leave(); }

const PhysicsBody& PhysicsBody::Of(const btCollisionObject& bulletObject) {
  return *static_cast<const PhysicsBody*>(bulletObject.getUserPointer());
}

// Only stores the parts. The next BeforeStep compares their form, so parts with equal settings
// cause no rebuild.
void PhysicsBody::SetParts(std::vector<Collider*> colliders, Rigidbody* rigidbody) {
  colliders_ = std::move(colliders);
  rigidbody_ = rigidbody;
}

void PhysicsBody::ReadForm(Form& form) const {
  form.shapes.clear();
  for (const Collider* collider : colliders_) form.shapes.push_back(collider->Shape());
  form.scale = WorldScale(object_.transform());
  form.motion = rigidbody_ == nullptr    ? Motion::Fixed
                : rigidbody_->isKinematic() ? Motion::Kinematic
                                            : Motion::Dynamic;
  // Mass counts only for a dynamic body, so changing it on a kinematic one does not force a
  // rebuild.
  form.mass = form.motion == Motion::Dynamic ? std::max(kMinMass, rigidbody_->mass) : 0;
}

bool PhysicsBody::IsTrigger() const {
  auto trigger = [](const ColliderShape& shape) { return shape.isTrigger; };
  // all_of is true for an empty list, so a body without colliders has to be ruled out first.
  return !built_.shapes.empty() && std::all_of(built_.shapes.begin(), built_.shapes.end(), trigger);
}

void PhysicsBody::WarnIfMixed() const {
  auto trigger = [](const ColliderShape& shape) { return shape.isTrigger; };
  if (!IsTrigger() && std::any_of(built_.shapes.begin(), built_.shapes.end(), trigger))
    Log::Error("\"" + object_.name + "\" mixes trigger and solid colliders: it acts solid");
}

void PhysicsBody::BeforeStep(Vector3 gravity, float seconds) {
  ReadForm(read_);
  if (body_ == nullptr || !(read_ == built_)) {
    built_ = read_;
    Rebuild();
  }
  Place();
  if (built_.motion == Motion::Dynamic) PushMotion(gravity, seconds);
}

void PhysicsBody::Rebuild() {
  // The old body must go first, because it still points at the shapes replaced below. Its linear
  // velocity survives in the Rigidbody.
  Leave();
  WarnIfMixed();
  shapes_ = std::make_unique<Shapes>(built_.shapes, built_.scale);
  if (built_.motion == Motion::Fixed) {
    body_ = std::make_unique<btCollisionObject>();
    body_->setCollisionShape(shapes_->root);
  } else {
    body_ = MakeMoving();
  }
  if (IsTrigger()) body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body_->setUserPointer(this);
  // Bodies moved by their transform must never doze off and miss a contact.
  body_->setActivationState(DISABLE_DEACTIVATION);
  // Recording the placement here makes the Place call that follows a rebuild return early.
  placedPosition_ = object_.transform().position();
  placedRotation_ = object_.transform().rotation();
  body_->setWorldTransform(ToBullet(placedPosition_, placedRotation_));
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  Join();
}

std::unique_ptr<btCollisionObject> PhysicsBody::MakeMoving() {
  const bool dynamic = built_.motion == Motion::Dynamic;
  btVector3 inertia(0, 0, 0);
  if (dynamic) shapes_->root->calculateLocalInertia(built_.mass, inertia);
  // There is no motion state: placement passes straight through the body's world transform.
  auto rigid = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(built_.mass, nullptr, shapes_->root, inertia));
  if (!dynamic) rigid->setCollisionFlags(rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  // Small fast bodies (tablets) get swept against solid bodies so that they cannot skip one.
  if (dynamic && !IsTrigger() && !built_.shapes.empty()) {
    float inner = InnerRadius(*shapes_->root);
    // The sweep starts once a step moves the body farther than this: with 0.05, a move of 0.04 is
    // not swept and one of 0.06 is.
    rigid->setCcdMotionThreshold(inner);
    rigid->setCcdSweptSphereRadius(inner);
  }
  rigid_ = rigid.get();
  return rigid;
}

void PhysicsBody::Join() {
  using namespace bullet_setup;
  const bool moving = built_.motion != Motion::Fixed;
  const int group = moving ? kMovingGroup : kFixedGroup;
  // A mask of 0 lets a body without colliders move while pairing with nothing.
  const int mask = built_.shapes.empty() ? 0 : moving ? kMovingMask : kFixedMask;
  if (rigid_ != nullptr)
    world_.addRigidBody(rigid_, group, mask);
  else
    world_.addCollisionObject(body_.get(), group, mask);
}

void PhysicsBody::Leave() {
  if (body_ == nullptr) return;
  // This call handles rigid bodies as well as plain collision objects. The body is freed before
  // the shapes it points at.
  world_.removeCollisionObject(body_.get());
  rigid_ = nullptr;
  body_.reset();
  shapes_.reset();
}

void PhysicsBody::Place() {
  const Transform& transform = object_.transform();
  Vector3 position = transform.position();
  Quaternion rotation = transform.rotation();
  // Exact comparison works because AfterStep stores the values the transform itself returns.
  if (position == placedPosition_ && rotation == placedRotation_) return;
  placedPosition_ = position;
  placedRotation_ = rotation;
  // Every kind is teleported: a kinematic body moved across the arena must not hit what it
  // lands on with the speed of that jump.
  body_->setWorldTransform(ToBullet(position, rotation));
  // Bullet derives a kinematic body's speed from the gap between these two transforms, so equal
  // ones mean none.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
}

void PhysicsBody::PushMotion(Vector3 gravity, float seconds) {
  btRigidBody& rigid = *rigid_;
  rigid.setGravity(rigidbody_->useGravity ? ToBullet(gravity) : btVector3(0, 0, 0));
  // Bullet reads damping as the share lost per second: drag 0.75 leaves half the speed after 0.5
  // s.
  rigid.setDamping(std::clamp(rigidbody_->drag, 0.0f, 1.0f), 0);
  rigid.setAngularFactor(rigidbody_->freezeRotation ? 0 : 1);
  // A zero angular factor stops new spin but not spin the body already has.
  if (rigidbody_->freezeRotation) rigid.setAngularVelocity(btVector3(0, 0, 0));
  rigid.setLinearVelocity(ToBullet(rigidbody_->velocity_));
  // Must follow SetLinearVelocity, which would overwrite it: force 100 over 0.02 s on mass 2 adds
  // a speed of 1.
  rigid.applyCentralImpulse(ToBullet(rigidbody_->force_ * seconds));
  rigidbody_->force_ = {0, 0, 0};
}

void PhysicsBody::AfterStep() {
  if (built_.motion != Motion::Dynamic) return;
  const btTransform& placement = body_->getWorldTransform();
  Transform& transform = object_.transform();
  btQuaternion rotation = placement.getRotation();
  transform.SetPosition(FromBullet(placement.getOrigin()));
  // Quaternion takes w first, btQuaternion takes it last.
  transform.SetRotation(Quaternion(rotation.w(), rotation.x(), rotation.y(), rotation.z()));
  // What the transform reads back, so that only a change by game code counts as a teleport.
  placedPosition_ = transform.position();
  placedRotation_ = transform.rotation();
  // Includes what gravity, drag and contacts did, so the next PushMotion carries on from it.
  rigidbody_->velocity_ = FromBullet(rigid_->getLinearVelocity());
}

}  // namespace platform
