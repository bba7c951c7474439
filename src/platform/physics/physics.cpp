#include "platform/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <unordered_map>

#include "platform/physics/bullet_setup.h"
#include "platform/physics/contact_tracker.h"
#include "platform/objects/game_object.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// A point this close counts as a touch; so does a point the solver pushed on, which covers the
// contacts Bullet predicts for fast bodies before they meet. A pair that touches stays touching
// while its manifold keeps any point, that is until it is more than Bullet's contact breaking
// distance (0.02) apart.
constexpr float kTouchDistance = 0.005f;

bool Touches(const btPersistentManifold& manifold) {
  for (int i = 0; i < manifold.getNumContacts(); ++i) {
    const btManifoldPoint& point = manifold.getContactPoint(i);
    if (point.getDistance() <= kTouchDistance || point.getAppliedImpulse() > 0) return true;
  }
  return false;
}

// Bullet's default pools hold 4096 contact manifolds and pair algorithms, about 4 MiB, for a
// world of a few dozen bodies; past a pool's end Bullet allocates one by one.
btDefaultCollisionConstructionInfo ArenaSizedPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration configuration{ArenaSizedPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Declared after the Bullet world so that the bodies leave it before it goes.
  std::vector<std::unique_ptr<PhysicsBody>> bodies;                // in join order
  std::unordered_map<const GameObject*, PhysicsBody*> byObject;  // for look-up, never iterated
  ContactTracker contacts;
  uint64_t nextSequence = 1;

  Impl();
  PhysicsBody& Join(GameObject& object);
  void Leave(PhysicsBody& body);
  void CollectContacts();
};

PhysicsWorld::Impl::Impl() {
  world.getSolverInfo().m_erp2 = bullet_setup::kPushApartShare;
}

PhysicsBody& PhysicsWorld::Impl::Join(GameObject& object) {
  bodies.push_back(std::make_unique<PhysicsBody>(object, nextSequence++, world));
  PhysicsBody& body = *bodies.back();
  byObject[&object] = &body;
  return body;
}

void PhysicsWorld::Impl::Leave(PhysicsBody& body) {
  byObject.erase(&body.object());
  std::erase_if(bodies, [&](const std::unique_ptr<PhysicsBody>& b) { return b.get() == &body; });
}

void PhysicsWorld::Impl::CollectContacts() {
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
    if (manifold.getNumContacts() > 0)
      contacts.Close(PhysicsBody::Of(*manifold.getBody0()), PhysicsBody::Of(*manifold.getBody1()), Touches(manifold));
  }
  contacts.EndStep();
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float seconds) {
  if (seconds <= 0) return;
  for (auto& body : impl_->bodies) body->BeforeStep(gravity, seconds);
  // One step of exactly this length: the engine already keeps the fixed step.
  impl_->world.stepSimulation(seconds, 0, seconds);
  for (auto& body : impl_->bodies) body->AfterStep();
  impl_->CollectContacts();
}

std::vector<ContactBegin> PhysicsWorld::TakeBegunContacts() { return impl_->contacts.TakeBegun(); }

void PhysicsWorld::Refresh(GameObject& object) {
  std::vector<Collider*> colliders;
  Rigidbody* rigidbody = nullptr;
  for (const auto& component : object.components()) {
    if (!component->isActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider*>(component.get()))
      colliders.push_back(collider);
    else if (auto* found = dynamic_cast<Rigidbody*>(component.get()); found != nullptr && rigidbody == nullptr)
      rigidbody = found;
  }
  auto known = impl_->byObject.find(&object);
  if (colliders.empty() && rigidbody == nullptr) {
    if (known != impl_->byObject.end()) impl_->Leave(*known->second);
    return;
  }
  PhysicsBody& body = known != impl_->byObject.end() ? *known->second : impl_->Join(object);
  body.SetParts(std::move(colliders), rigidbody);
}

std::size_t PhysicsWorld::BodyCount() const { return impl_->bodies.size(); }

}  // namespace platform
