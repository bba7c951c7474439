/*
 * Builds the arena's floor, low walls and outer props in one of three colour schemes.
 * BuildArenaScene picks the scheme from the arena number, creates a root object and passes both to
 * the three builders, whose parts all go through Solid for the scenery tag and static flag. The
 * walls follow ArenaBounds, while the floor and props use fixed coordinates and do not move when
 * the bounds change.
 */
#include "scenes/arena_scene.h"

#include <memory>
#include <string>

#include "data/arena_bounds.h"
#include "data/contact_tags.h"
#include "platform/physics/box_collider.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/objects/scene.h"
#include "scenes/procedural_art.h"
#include "scenes/scene_parts.h"

namespace {

using platform::Color;
using platform::MeshShape;
using platform::Vector3;

struct ArenaLook {
  const char* name;
  Color tile;
  Color grout;
  Color wall;
  Color prop;
  Color propCap;
  float propGlow;
};

const ArenaLook kArenas[] = {
    {"Clinic", {0.78f, 0.86f, 0.95f, 1}, {0.6f, 0.68f, 0.8f, 1}, {0.95f, 0.96f, 0.98f, 1}, {1.0f, 0.6f, 0.25f, 1},
     {0.97f, 0.97f, 0.97f, 1}, 0.1f},
    {"Greenhouse", {0.62f, 0.86f, 0.74f, 1}, {0.45f, 0.68f, 0.56f, 1}, {0.3f, 0.62f, 0.6f, 1}, {0.35f, 0.8f, 0.45f, 1},
     {1.0f, 0.9f, 0.4f, 1}, 0.15f},
    {"Night Ward", {0.5f, 0.46f, 0.72f, 1}, {0.34f, 0.3f, 0.52f, 1}, {0.3f, 0.27f, 0.5f, 1}, {0.4f, 0.85f, 1.0f, 1},
     {1.0f, 0.45f, 0.8f, 1}, 0.6f},
};

// The walls hold the playing field. Low, so nothing hides behind.
constexpr float kFar = ArenaBounds::kFar;
constexpr float kNear = ArenaBounds::kNear;
constexpr float kSide = ArenaBounds::kSide;
constexpr float kWallHeight = 0.6f;
constexpr float kWallThickness = 0.5f;

using scene_parts::Paint;

// Scenery: what a tablet bursts on.
platform::MeshRenderer& Solid(platform::GameObject& parent, const std::string& name, MeshShape shape,
                              std::shared_ptr<platform::Material> paint, Vector3 position, Vector3 scale,
                              Vector3 euler = {0, 0, 0}) {
  auto& renderer = scene_parts::Part(parent, name, shape, std::move(paint), position, scale, euler);
  renderer.gameObject().tag = contact_tags::kOtherObject;
  renderer.staticScenery = true;  // the arena never moves: drawn once and kept
  return renderer;
}

void BuildFloor(platform::GameObject& arena, const ArenaLook& look) {
  // White, so the tile and grout colours come from the texture alone.
  auto tiles = std::make_shared<platform::Material>(Color{1, 1, 1, 1});
  tiles->SetMainTexture(art::FloorTiles(look.tile, look.grout, 16));
  auto& renderer = Solid(arena, "Floor", MeshShape::Plane, tiles, {-1.5f, 0, 0}, {2.6f, 1, 2.6f});
  renderer.castShadow = false;
  renderer.receiveShadows = true;
}

void Wall(platform::GameObject& arena, std::shared_ptr<platform::Material> paint, Vector3 centre, Vector3 size) {
  auto& wall = Solid(arena, "Wall", MeshShape::Box, std::move(paint), centre, size);
  wall.castShadow = false;
  wall.gameObject().AddComponent<platform::BoxCollider>();
}

// The walls are centred on the bounds, so half their thickness, 0.25, reaches into the field. A
// centre at half the height, 0.3, puts their base at y 0. The side walls' length is positive only
// while kNear is greater than kFar.
void BuildWalls(platform::GameObject& arena, const ArenaLook& look) {
  auto paint = Paint(look.wall);
  const float y = kWallHeight * 0.5f;
  const float length = kNear - kFar;
  const float middle = (kNear + kFar) * 0.5f;
  Wall(arena, paint, {kFar, y, 0}, {kWallThickness, kWallHeight, kSide * 2});
  Wall(arena, paint, {kNear, y, 0}, {kWallThickness, kWallHeight, kSide * 2});
  Wall(arena, paint, {middle, y, kSide}, {length, kWallHeight, kWallThickness});
  Wall(arena, paint, {middle, y, -kSide}, {length, kWallHeight, kWallThickness});
}

// Giant pill bottles and capsules past the walls, so the arena reads as a medicine cabinet.
void BuildProps(platform::GameObject& arena, const ArenaLook& look) {
  auto bottle = Paint(look.prop, look.propGlow);
  // Shared by the bottle caps and the capsules, at half the bottles' glow: 0.6 in Night Ward
  // becomes 0.3.
  auto cap = Paint(look.propCap, look.propGlow * 0.5f);
  const Vector3 bottles[] = {{-10.8f, 0, -3.6f}, {-11.2f, 0, 3.2f}, {-6.5f, 0, 6.6f}, {-6.0f, 0, -6.8f}};
  for (const Vector3& at : bottles) {
    Solid(arena, "Bottle", MeshShape::Cylinder, bottle, at + Vector3{0, 1.1f, 0}, {1.4f, 1.1f, 1.4f});
    // The cap's 2.45 - 0.25 equals the bottle's 1.1 + 1.1, so the two meet at 2.2 if a cylinder's
    // y scale is its half-height. Change these numbers together.
    Solid(arena, "Bottle Cap", MeshShape::Cylinder, cap, at + Vector3{0, 2.45f, 0}, {1.5f, 0.25f, 1.5f});
  }
  const Vector3 capsules[] = {{-2.0f, 0.45f, 6.4f}, {-3.5f, 0.45f, -6.4f}, {-10.6f, 0.45f, 0.0f}};
  // The capsules get turns of 20, 75 and 130 degrees, so no two lie parallel.
  float turn = 20;
  for (const Vector3& at : capsules) {
    Solid(arena, "Capsule", MeshShape::Capsule, cap, at, {0.9f, 0.9f, 0.9f}, {90, turn, 0});
    turn += 55;
  }
}

}  // namespace

// The arena number counts from zero and must not be negative, since a negative remainder would
// index before the table. Arena 3 wraps round to the first look but keeps its own number in the
// name, "Arena 4 Clinic".
void BuildArenaScene(platform::Scene& scene, int arena) {
  // The 3 must match the number of rows in kArenas; a fourth row would not be reached without
  // changing it.
  const ArenaLook& look = kArenas[arena % 3];
  auto& root = scene.CreateObject(std::string("Arena ") + std::to_string(arena + 1) + " " + look.name);
  root.tag = contact_tags::kOtherObject;
  BuildFloor(root, look);
  BuildWalls(root, look);
  BuildProps(root, look);
}
