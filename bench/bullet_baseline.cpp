/*
 * Builds a plain Bullet world of equal spheres around one fixed sphere and lets a benchmark drive
 * it. The constructor sets up the whole scene; after that the spheres can be pulled inwards, the
 * world stepped and the dispatcher's contact manifolds counted. All Bullet state lives in Impl,
 * whose member order also sets the order of teardown.
 */
#include "bullet_baseline.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/bullet_setup.h"

namespace platform {
using namespace bullet_setup;

struct BulletBaseline::Impl {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btSphereShape sphere;
  btSphereShape fixedSphere;
  btCollisionObject fixed;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  Impl(float radius, float fixedRadius) : sphere(radius), fixedSphere(fixedRadius) {}
  // Members are destroyed in reverse order, so the bodies and the fixed object go before the world
  // that points to them; they are taken out of it first.
  ~Impl() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
    world.removeCollisionObject(&fixed);
  }
};

BulletBaseline::BulletBaseline(const std::vector<Vector3>& positions, float radius, float fixedRadius)
    : impl_(std::make_unique<Impl>(radius, fixedRadius)) {
  Impl& s = *impl_;
  s.world.getSolverInfo().m_erp2 = kPushApartShare;
  s.fixed.setCollisionShape(&s.fixedSphere);
  s.fixed.setActivationState(DISABLE_DEACTIVATION);
  s.world.addCollisionObject(&s.fixed, kFixedGroup, kFixedMask);
  btVector3 inertia;
  s.sphere.calculateLocalInertia(1, inertia);
  for (Vector3 p : positions) {
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &s.sphere, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setCcdMotionThreshold(radius);
    body->setCcdSweptSphereRadius(radius);
    s.world.addRigidBody(body.get(), kMovingGroup, kMovingMask);
    // Set after addRigidBody, which gives a body the world's gravity and would overwrite an
    // earlier zero.
    body->setGravity(btVector3(0, 0, 0));
    s.bodies.push_back(std::move(body));
  }
}

BulletBaseline::~BulletBaseline() = default;

void BulletBaseline::MoveTowardsOrigin(float distance) {
  for (auto& body : impl_->bodies) {
    btVector3 at = body->getWorldTransform().getOrigin();
    btScalar length = at.length();
    // A sphere within reach lands on the origin, which also avoids dividing by a zero length. At
    // length 5 and distance 0.5 it ends at length 4.5.
    btVector3 to = length <= distance ? btVector3(0, 0, 0) : at - at / length * distance;
    body->setWorldTransform(btTransform(body->getWorldTransform().getRotation(), to));
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setLinearVelocity(btVector3(0, 0, 0));
  }
}

// With zero substeps Bullet takes one step of exactly this length, with no fixed-rate splitting.
void BulletBaseline::Step(float seconds) { impl_->world.stepSimulation(seconds, 0, seconds); }

std::size_t BulletBaseline::ManifoldCount() const {
  return static_cast<std::size_t>(impl_->dispatcher.getNumManifolds());
}

}  // namespace platform
