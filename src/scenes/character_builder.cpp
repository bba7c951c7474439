/*
 * Assembles the player object together with the templates for its shots, effects and label.
 * BuildCharacter makes the root with its body and collider, hangs the pill and the turret from it
 * as separate parts, then fills the Player component with muzzles, templates and default values.
 * Defaults are set before their addresses go to the tuning, so the tuning file has the last word.
 * The firing side is local -z.
 */
#include "scenes/character_builder.h"

#include <memory>

#include "data/contact_tags.h"
#include "data/tuning_file.h"
#include "platform/objects/animation.h"
#include "platform/physics/capsule_collider.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_burst.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/rendering/trail_renderer.h"
#include "platform/interface/ui.h"
#include "player/earn_points.h"
#include "player/player.h"
#include "player/tablet.h"
#include "scenes/burst_presets.h"
#include "scenes/procedural_art.h"
#include "scenes/scene_parts.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::MeshShape;
using platform::Vector3;

// A tablet leaves the muzzle at 16 units a second: force x step / mass = 800 x 0.02 / 1.
constexpr float kTabletMass = 1;
// This is a starting value that the tuning's "force" can replace. At mass 1 and a 0.02 s step, 50
// of force gives one unit a second, so 1000 would give 20.
constexpr float kTabletForce = 800;
// Low enough to strike the small viruses, whose bodies reach 0.7 above the floor.
constexpr float kMuzzleHeight = 0.5f;

using scene_parts::Paint;
using scene_parts::Part;

// The spinning part: the pill itself in the chosen skin, and a ring of small pills orbiting
// it so the spin shows whatever the skin.
void BuildModel(Player& character, GameObject& root) {
  auto& model = root.CreateChild("Character");
  character.character = &model;
  character.playerMaterial = Paint({1, 1, 1, 1}, 0.18f);
  character.playerSkin = art::PlayerSkins();
  // The pill starts in the first skin, so PlayerSkins must return at least one.
  character.playerMaterial->SetMainTexture(character.playerSkin.front());

  auto& body = Part(model, "Pill", MeshShape::Capsule, character.playerMaterial, {0, 1.0f, 0}, {0.8f, 0.62f, 0.8f})
                   .gameObject();
  // A gentle bob while the game runs; the controller plays and stops it with the game.
  auto& bob = body.AddComponent<platform::Animation>();
  // The first and last keys match, so the loop closes without a jump, and they repeat the place
  // and scale given to Part above, so starting it does not jerk the pill either. Change them
  // together. At 0.4 s the pill is 0.12 higher, thinner and taller.
  bob.clips.push_back({"Bob", 0.8f, true,
                       {{platform::TrackKind::Position, {{0, {0, 1.0f, 0}}, {0.4f, {0, 1.12f, 0}}, {0.8f, {0, 1.0f, 0}}}},
                        {platform::TrackKind::Scale,
                         {{0, {0.8f, 0.62f, 0.8f}}, {0.4f, {0.77f, 0.66f, 0.77f}}, {0.8f, {0.8f, 0.62f, 0.8f}}}}}});
  bob.defaultClip = "Bob";

  auto orbit = Paint({1.0f, 0.92f, 0.55f, 1}, 0.33f);
  constexpr int kOrbitPills = 3;
  for (int i = 0; i < kOrbitPills; ++i) {
    // A third of a circle separates the pills, so the 120 must change with kOrbitPills. For i = 1,
    // at radius 0.78, x is -0.39 and z about 0.68.
    float angle = glm::radians(120.0f * static_cast<float>(i));
    Vector3 at{std::cos(angle) * 0.78f, 1.2f, std::sin(angle) * 0.78f};
    // The 90 lays the capsule flat; the yaw runs against the angle to keep it along the ring, so i
    // = 0 lies along z and i = 1 is turned by -120 degrees.
    Part(model, "Orbit Pill", MeshShape::Capsule, orbit, at, {0.15f, 0.12f, 0.15f}, {90, -120.0f * static_cast<float>(i), 0})
        .castShadow = false;
  }
}

// The part that turns with the aim: a round base and a nozzle that shows where it fires.
void BuildTurret(GameObject& root) {
  auto steel = Paint({0.82f, 0.86f, 0.94f, 1});
  Part(root, "Base", MeshShape::Cylinder, steel, {0, 0.08f, 0}, {1.3f, 0.08f, 1.3f});
  auto accent = Paint({0.2f, 0.85f, 0.7f, 1}, 0.3f);
  // The nozzle's centre sits 0.35 behind its muzzle, which BuildCharacter puts at z = -0.95. The
  // second pair keeps the same distance (-0.5 and -0.85) and the same x, so move a nozzle and its
  // muzzle together.
  Part(root, "Nozzle", MeshShape::Cylinder, accent, {0, kMuzzleHeight, -0.6f}, {0.26f, 0.22f, 0.26f}, {90, 0, 0});
  // The double shot's barrel, beside the main one.
  Part(root, "Second Nozzle", MeshShape::Cylinder, accent, {-0.42f, kMuzzleHeight, -0.5f}, {0.14f, 0.16f, 0.14f},
        {90, 0, 0});
  Part(root, "Rim", MeshShape::Cylinder, steel, {0, 0.2f, 0}, {1.45f, 0.04f, 1.45f});
}

// Makes the shot's template and the splash template it points to. Gravity is off so that the shot
// keeps the muzzle's height on its way to the viruses.
GameObject& BuildTablet(platform::Scene& scene, const Tuning& tuning) {
  auto& tablet = scene.CreateTemplate("Tablet");
  tablet.tag = contact_tags::kFinish;
  auto& body = tablet.AddComponent<platform::Rigidbody>();
  body.mass = kTabletMass;
  body.useGravity = false;
  tablet.AddComponent<platform::SphereCollider>().radius = 0.15f;
  // The glow must stay the first child: the character colours it when the game starts.
  auto& trail = tablet.CreateChild("Glow").AddComponent<platform::TrailRenderer>();
  trail.time = 0.22f;
  trail.width = 0.16f;
  Part(tablet, "Tablet Pill", MeshShape::Capsule, Paint({1, 1, 1, 1}, 0.5f), {0, 0, 0},
        {0.16f, 0.14f, 0.16f}, {90, 0, 0})
      .castShadow = false;
  auto& splash = scene.CreateTemplate("Tablet Splash");
  auto& burst = splash.AddComponent<platform::ParticleBurst>(BurstPreset(BurstKind::Sparks));
  burst.settings.count = 12;
  burst.settings.size = 0.14f;
  auto& flight = tablet.AddComponent<Tablet>();
  flight.partical = &splash;
  tuning.Apply("Tablet", {{"destroyTime", &flight.destroyTime}});
  return tablet;
}

// Makes a muzzle effect with its own count and size at half the preset's speed. The tablet's
// splash does not come through here and keeps the full speed.
GameObject& BuildBurst(platform::Scene& scene, const std::string& name, BurstKind kind, int count, float size) {
  auto& effect = scene.CreateTemplate(name);
  auto& burst = effect.AddComponent<platform::ParticleBurst>(BurstPreset(kind));
  burst.settings.count = count;
  burst.settings.size = size;
  burst.settings.speed *= 0.5f;
  return effect;
}

GameObject& BuildPointsLabel(platform::Scene& scene, const Tuning& tuning) {
  auto& points = scene.CreateTemplate("Points Label");
  auto& rise = points.AddComponent<EarnPoints>();
  rise.speed = 1.1f;
  tuning.Apply("EarnPoints", {{"speed", &rise.speed}});
  auto& canvas = points.AddComponent<platform::Canvas>();
  canvas.mode = platform::CanvasMode::WorldSpace;
  // One pixel is 0.01 world units, so the 200 x 70 rectangle below measures 2 x 0.7 in the arena.
  canvas.worldUnitsPerPixel = 0.01f;
  points.AddComponent<platform::UiRect>().sizeDelta = {200, 70};
  auto& text = points.CreateChild("Points Text");
  text.AddComponent<platform::UiRect>().Stretch();
  auto& label = text.AddComponent<platform::TextLabel>();
  label.fontSize = 40;
  label.bold = true;
  label.color = {1.0f, 0.86f, 0.3f, 1};
  return points;
}

}  // namespace

Player& BuildCharacter(platform::Scene& scene, const Tuning& tuning) {
  auto& root = scene.CreateObject("Player");
  root.tag = contact_tags::kPlayer;
  // Facing up the screen (world -x), towards where most viruses come from.
  root.transform().SetEulerAngles({0, 90, 0});
  root.AddComponent<platform::Rigidbody>().SetKinematic(true);
  auto& collider = root.AddComponent<platform::CapsuleCollider>();
  collider.radius = 0.65f;
  collider.height = 1.6f;
  // The centre is half the height, so the capsule reaches from the root's own level up to 1.6.
  collider.center = {0, 0.8f, 0};

  auto& character = root.AddComponent<Player>();
  BuildModel(character, root);
  BuildTurret(root);
  character.playerCenterPostion = &root.CreateChild("Player Center");
  character.playerCenterPostion->transform().localPosition = {0, kMuzzleHeight, 0};
  character.tabParent = &root.CreateChild("Muzzle");
  character.tabParent->transform().localPosition = {0, kMuzzleHeight, -0.95f};
  character.tabParentSecond = &root.CreateChild("Second Muzzle");
  character.tabParentSecond->transform().localPosition = {-0.42f, kMuzzleHeight, -0.85f};

  character.tab = &BuildTablet(scene, tuning);
  character.tabParticalSpark = &BuildBurst(scene, "Muzzle Sparks", BurstKind::Sparks, 8, 0.1f);
  character.tabParticalSmoke = &BuildBurst(scene, "Muzzle Smoke", BurstKind::Smoke, 5, 0.18f);
  character.earnPointsPrefab = &BuildPointsLabel(scene, tuning);
  character.force = kTabletForce;
  character.bulletColor = {{1.0f, 0.35f, 0.4f, 1}, {0.3f, 0.8f, 1.0f, 1}, {0.45f, 1.0f, 0.5f, 1}, {1.0f, 0.8f, 0.3f, 1}};
  // Keep this after the defaults: an assignment below it would overwrite what the tuning file set.
  tuning.Apply("Player", {{"force", &character.force},
                          {"rotationSpeed", &character.rotationSpeed},
                          {"bulletColor", &character.bulletColor}});
  return character;
}
