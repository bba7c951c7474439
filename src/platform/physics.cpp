/*
 * A physics world that simulates nothing: stepping has no effect and no contacts are reported.
 */
#include "platform/physics.h"

namespace platform {

PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(float) {}

std::vector<ContactBegin> PhysicsWorld::TakeBegunContacts() { return {}; }

}  // namespace platform
