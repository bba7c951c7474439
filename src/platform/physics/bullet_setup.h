#pragma once
// The Bullet settings of our physics world, shared by PhysicsWorld, its bodies and the bare
// Bullet world the physics benchmark compares against.
namespace platform::bullet_setup {

// Moving bodies (dynamic and kinematic) meet everything; fixed colliders meet only moving ones.
inline constexpr int kMovingGroup = 1;
inline constexpr int kFixedGroup = 2;
inline constexpr int kMovingMask = kMovingGroup | kFixedGroup;
inline constexpr int kFixedMask = kMovingGroup;

// Bodies that game code sets into each other (viruses chasing the player) are pushed apart by
// most of the overlap in one step, not by Bullet's default fifth.
inline constexpr float kPushApartShare = 0.8f;

}  // namespace platform::bullet_setup
