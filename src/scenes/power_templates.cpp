#include "scenes/power_templates.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/contact_tags.h"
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
#include "powers/pickup_classes.h"
#include "powers/pickup_hover.h"
#include "powers/pickup_name.h"
#include "powers/power_badge_slot.h"
#include "powers/power_manager.h"
#include "powers/power_table.h"
#include "powers/rocket_fire_power.h"
#include "scenes/burst_presets.h"
#include "scenes/power_icons.h"
#include "scenes/power_words.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_kit.h"
#include "ui/power_timer.h"
#include "viruses/toxic_throw.h"
#include "viruses/virus_glow.h"

namespace {

using platform::AnimationClip;
using platform::Color;
using platform::GameObject;
using platform::MeshShape;
using platform::TrackKind;
using platform::Vector3;

// The tablets fly at the muzzle's height; pickups hover there so a shot can reach every one.
constexpr float kTabletLane = 0.8f;
// Tall enough to reach the lane from the lowest and highest point a placement can draw.
constexpr float kPickupColumn = 7;
constexpr float kPickupReach = 0.6f;
// Drawn this much larger than the models are made: on a phone a pickup reads at least as big as
// a big virus, its halo and ring a little beyond the reach that catches the tablets.
constexpr float kPickupLook = 1.35f;
// Where the character's centre point stands; the shield and the healing sit around it.
constexpr Vector3 kCharacterCentre{0, 0.8f, 0};

// The floor in view, with room for the placement's spread; viruses come in from -x. Farther up
// the screen than x = -4.5 a pickup would lie under the badge row.
const Vector3 kAnchors[] = {{-3.2f, 0, -1.5f}, {-3.2f, 0, 1.5f}, {-1.2f, 0, -2.3f}, {-1.2f, 0, 2.3f}};
// Our view is a phone's: a 2-unit spread round those anchors would reach past its edges.
constexpr float kPlacementSpread = 1.2f;

constexpr Color kThunderYellow{1.0f, 0.88f, 0.2f, 1};
constexpr Color kBombOrange{1.0f, 0.45f, 0.1f, 1};
constexpr Color kRocketRed{1.0f, 0.25f, 0.22f, 1};
constexpr Color kSlowIce{0.5f, 0.8f, 1.0f, 1};
constexpr Color kShieldCyan{0.3f, 1.0f, 0.9f, 1};
constexpr Color kShootAmber{1.0f, 0.62f, 0.18f, 1};
constexpr Color kToxicGreen{0.5f, 1.0f, 0.22f, 1};
constexpr Color kHealthPink{1.0f, 0.32f, 0.45f, 1};
// Hazards stand in caution tape: no good power wears yellow and black, and the red glow under it
// reads as danger before the model's own shape does.
constexpr Color kCautionYellow{1.0f, 0.84f, 0.0f, 1};
// Not pure black, so each channel keeps a little light.
constexpr Color kCautionBlack{0.06f, 0.06f, 0.06f, 1};
constexpr Color kDangerRed{1.0f, 0.08f, 0.08f, 1};
// Must stay even: colours alternate by index, and the last stripe lies next to the first. With 16,
// black 15 meets yellow 0.
constexpr int kCautionStripes = 16;

// Multiplies only red, green and blue. Alpha is replaced, not scaled, so a translucent input turns
// solid unless `alpha` is passed. Results aren't clamped: toxic green times 1.4 has a green of
// 1.4.
Color Scaled(Color c, float by, float alpha = 1) { return {c.r * by, c.g * by, c.b * by, alpha}; }

using scene_parts::Paint;

GameObject& Part(GameObject& parent, const std::string& name, MeshShape shape, std::shared_ptr<platform::Material> paint,
                 Vector3 position, Vector3 scale, Vector3 euler = {0, 0, 0}) {
  // Passes on the object instead of what scene_parts returns, since callers here go on to add
  // children or components.
  return scene_parts::Part(parent, name, shape, std::move(paint), position, scale, euler).gameObject();
}

GameObject& GlowPart(GameObject& parent, const std::string& name, MeshShape shape, Color color, Vector3 position,
                     Vector3 scale, Vector3 euler = {0, 0, 0}) {
  GameObject& part = Part(parent, name, shape, Paint(color, 1.2f), position, scale, euler);
  // Glows stand for light, and many are see-through shells around a model, so they must not darken
  // the floor.
  part.GetComponent<platform::MeshRenderer>()->castShadow = false;
  return part;
}

// Idle clips, all looping.
AnimationClip Spin(float seconds, float bob) {
  // Ends at 360 degrees and height 0, the same pose as the start, so the loop has no seam. For
  // Spin(2.4f, 0.12f) the model is half turned and 0.12 up at 1.2 s.
  return {"Idle", seconds, true,
          {{TrackKind::Rotation, {{0, {0, 0, 0}}, {seconds / 2, {0, 180, 0}}, {seconds, {0, 360, 0}}}},
           {TrackKind::Position, {{0, {0, 0, 0}}, {seconds / 2, {0, bob, 0}}, {seconds, {0, 0, 0}}}}}};
}

AnimationClip Throb(float seconds, float swell, float turn) {
  // A beat followed by a rest: the swell peaks at 15% of the loop and is over at 30%. In the
  // bomb's 0.9 s that is 0.135 s and 0.27 s, then plain size to the end, while the turn runs
  // evenly through the whole loop.
  return {"Idle", seconds, true,
          {{TrackKind::Scale,
            {{0, {1, 1, 1}}, {seconds * 0.15f, {swell, swell, swell}}, {seconds * 0.3f, {1, 1, 1}}, {seconds, {1, 1, 1}}}},
           {TrackKind::Rotation, {{0, {0, 0, 0}}, {seconds, {0, turn, 0}}}}}};
}

AnimationClip Turnover(float seconds) {
  // Stands still for the first 60%, then tips over: in a loop of 2.5 s the half turn takes the
  // last second. The hourglass and its frame look the same either way up, so at the restart only
  // the sand changes place.
  return {"Idle", seconds, true,
          {{TrackKind::Rotation, {{0, {0, 0, 0}}, {seconds * 0.6f, {0, 0, 0}}, {seconds, {0, 0, 180}}}}}};
}

AnimationClip Squash(float seconds) {
  // Flattest at a quarter of the loop and tallest at three quarters, getting wider as it gets
  // lower. In 1.1 s those are 0.275 s and 0.825 s.
  return {"Idle", seconds, true,
          {{TrackKind::Scale,
            {{0, {1, 1, 1}}, {seconds / 4, {1.15f, 0.85f, 1.15f}}, {seconds * 3 / 4, {0.9f, 1.12f, 0.9f}}, {seconds, {1, 1, 1}}}},
           {TrackKind::Rotation, {{0, {0, 0, 0}}, {seconds, {0, -120, 0}}}}}};
}

void ThunderModel(GameObject& model) {
  // Two bars with the same tilt, shifted to opposite sides and joined by a flatter one, give the
  // zigzag.
  auto bolt = Paint(kThunderYellow, 1.1f);
  Part(model, "Bolt Top", MeshShape::Box, bolt, {0.08f, 0.22f, 0}, {0.12f, 0.42f, 0.12f}, {0, 0, -28});
  Part(model, "Bolt Middle", MeshShape::Box, bolt, {0, 0, 0}, {0.32f, 0.1f, 0.12f}, {0, 0, 12});
  Part(model, "Bolt Bottom", MeshShape::Box, bolt, {-0.08f, -0.24f, 0}, {0.12f, 0.42f, 0.12f}, {0, 0, -28});
  // The alpha of 0.28 lets the bolt show through the ball around it.
  GlowPart(model, "Cloud", MeshShape::Sphere, Scaled(kThunderYellow, 1, 0.28f), {0, 0, 0}, {0.85f, 0.85f, 0.85f});
}

void BombModel(GameObject& model) {
  Part(model, "Shell", MeshShape::Sphere, Paint({0.16f, 0.17f, 0.22f, 1}, 0.1f), {0, -0.04f, 0}, {0.62f, 0.62f, 0.62f});
  Part(model, "Cap", MeshShape::Cylinder, Paint({0.5f, 0.52f, 0.58f, 1}, 0.3f), {0, 0.28f, 0}, {0.2f, 0.05f, 0.2f});
  Part(model, "Fuse", MeshShape::Cylinder, Paint({0.85f, 0.75f, 0.55f, 1}, 0.3f), {0.05f, 0.38f, 0}, {0.04f, 0.08f, 0.04f},
       {0, 0, -20});
  // Set just past the upper end of the tilted fuse, so moving the fuse means moving this too.
  GlowPart(model, "Spark", MeshShape::Sphere, kBombOrange, {0.09f, 0.48f, 0}, {0.11f, 0.11f, 0.11f});
}

void RocketModel(GameObject& model, float size) {
  // Every position and scale below is multiplied by `size`, so the proportions hold for both the
  // pickup at 1.3 and the flying rocket at 1.
  auto hull = Paint({0.95f, 0.95f, 0.98f, 1}, 0.15f);
  auto red = Paint(kRocketRed, 0.4f);
  Part(model, "Hull", MeshShape::Capsule, hull, {0, 0, 0}, Vector3{0.2f, 0.28f, 0.2f} * size);
  Part(model, "Nose", MeshShape::Cone, red, Vector3{0, 0.42f, 0} * size, Vector3{0.19f, 0.2f, 0.19f} * size);
  for (int fin = 0; fin < 3; ++fin) {
    const float angle = 120.0f * static_cast<float>(fin);
    // The arm carries the turn of 0, 120 or 240 degrees, so all three fins can use one offset
    // along the arm's own x axis.
    auto& arm = model.CreateChild("Fin Arm");
    arm.transform().SetLocalEulerAngles({0, angle, 0});
    Part(arm, "Fin", MeshShape::Box, red, Vector3{0.16f, -0.3f, 0} * size, Vector3{0.14f, 0.22f, 0.03f} * size);
  }
  // Turned half over, so the cone's point trails downwards.
  GlowPart(model, "Flame", MeshShape::Cone, kBombOrange, Vector3{0, -0.42f, 0} * size,
           Vector3{0.12f, 0.22f, 0.12f} * size, {180, 0, 0});
}

void SpeedSlowModel(GameObject& model) {
  auto glass = Paint(Scaled(kSlowIce, 1, 0.75f), 0.5f);
  // Turned over so that the two cones meet at their points in the middle.
  Part(model, "Upper Glass", MeshShape::Cone, glass, {0, 0.34f, 0}, {0.42f, 0.34f, 0.42f}, {180, 0, 0});
  Part(model, "Lower Glass", MeshShape::Cone, glass, {0, -0.34f, 0}, {0.42f, 0.34f, 0.42f});
  GlowPart(model, "Sand", MeshShape::Cone, {1.0f, 0.85f, 0.45f, 1}, {0, -0.32f, 0}, {0.26f, 0.18f, 0.26f});
  auto frame = Paint({0.55f, 0.4f, 0.3f, 1}, 0.3f);
  Part(model, "Top", MeshShape::Cylinder, frame, {0, 0.37f, 0}, {0.5f, 0.03f, 0.5f});
  Part(model, "Bottom", MeshShape::Cylinder, frame, {0, -0.37f, 0}, {0.5f, 0.03f, 0.5f});
}

void ShieldModel(GameObject& model) {
  // The 90 degree turn lays the disc's flat side towards z. The face is smaller but thicker and
  // set slightly forward, so it isn't buried in the rim.
  Part(model, "Rim", MeshShape::Cylinder, Paint({0.85f, 0.9f, 0.95f, 1}, 0.3f), {0, 0, 0}, {0.72f, 0.04f, 0.72f},
       {90, 0, 0});
  Part(model, "Face", MeshShape::Cylinder, Paint(kShieldCyan, 0.7f), {0, 0, 0.01f}, {0.6f, 0.05f, 0.6f}, {90, 0, 0});
  GlowPart(model, "Boss", MeshShape::Sphere, {0.8f, 1.0f, 0.98f, 1}, {0, 0, 0.04f}, {0.2f, 0.2f, 0.1f});
}

void ShootModel(GameObject& model) {
  // One tablet for each side; the amber and white capsules overlap at the middle and read as one
  // pill.
  for (float side : {-0.17f, 0.17f}) {
    auto& pill = model.CreateChild("Twin Tablet");
    pill.transform().localPosition = {side, 0, 0};
    Part(pill, "Cap", MeshShape::Capsule, Paint(kShootAmber, 0.5f), {0, 0.1f, 0}, {0.22f, 0.16f, 0.22f});
    Part(pill, "Base", MeshShape::Capsule, Paint({1, 1, 1, 1}, 0.3f), {0, -0.1f, 0}, {0.22f, 0.16f, 0.22f});
  }
}

void ToxicModel(GameObject& model) {
  Part(model, "Blob", MeshShape::SpikyBall, Paint(kToxicGreen, 0.6f), {0, 0, 0}, {0.6f, 0.6f, 0.6f});
  GlowPart(model, "Drip", MeshShape::Sphere, {0.7f, 1.0f, 0.4f, 1}, {0.18f, -0.28f, 0.1f}, {0.1f, 0.14f, 0.1f});
}

void HealthModel(GameObject& model) {
  auto cross = Paint(kHealthPink, 0.6f);
  Part(model, "Upright", MeshShape::Box, cross, {0, 0, 0}, {0.22f, 0.66f, 0.22f});
  Part(model, "Bar", MeshShape::Box, cross, {0, 0, 0}, {0.66f, 0.22f, 0.22f});
  auto white = Paint({1, 1, 1, 1}, 0.6f);
  // Pushed forward to show on the front of the red cross: for boxes one unit wide its front is at
  // 0.08 + 0.05 = 0.13, past the red at 0.11.
  Part(model, "Inner Upright", MeshShape::Box, white, {0, 0, 0.08f}, {0.08f, 0.4f, 0.1f});
  Part(model, "Inner Bar", MeshShape::Box, white, {0, 0, 0.08f}, {0.4f, 0.08f, 0.1f});
}

struct PickupLook {
  std::string name;
  Color color;
  void (*model)(GameObject&);
  AnimationClip idle;
};

// Stripes of yellow and black round the pickup's ring, flat on the floor.
void CautionTape(GameObject& hover) {
  auto& tape = hover.CreateChild("Caution Tape");
  tape.transform().localPosition = {0, -kTabletLane + 0.05f, 0};
  tape.transform().localScale = {kPickupLook, 1, kPickupLook};
  for (int stripe = 0; stripe < kCautionStripes; ++stripe) {
    auto& arm = tape.CreateChild("Stripe Arm");
    arm.transform().SetLocalEulerAngles({0, 360.0f * static_cast<float>(stripe) / kCautionStripes, 0});
    GlowPart(arm, "Warning Stripe", MeshShape::Box, stripe % 2 == 0 ? kCautionYellow : kCautionBlack, {0.62f, 0, 0},
             {0.14f, 0.02f, 0.26f});
  }
}

void BuildRocketPickupModel(GameObject& model) { RocketModel(model, 1.3f); }

// Above the model and its halo, where no tablet or virus label passes.
constexpr float kNameHeight = 1.0f;

void BuildPickupName(GameObject& root, GameObject& hover, const PowerRow& power) {
  auto& name = root.AddComponent<PickupName>();
  name.title = PickupTitleOf(power.kind, power.hazard);
  auto& labelObject = hover.CreateChild("Pickup Name");
  labelObject.transform().localPosition = {0, kNameHeight, 0};
  auto& canvas = labelObject.AddComponent<platform::Canvas>();
  canvas.mode = platform::CanvasMode::WorldSpace;
  canvas.worldUnitsPerPixel = 0.01f;
  canvas.SetEnabled(false);
  labelObject.AddComponent<platform::UiRect>().sizeDelta = {260, 44};
  auto& text = labelObject.CreateChild("Name").AddComponent<platform::TextLabel>();
  text.gameObject().AddComponent<platform::UiRect>().Stretch();
  text.text = name.title;
  text.fontSize = 28;
  text.bold = true;
  text.color = power.hazard ? kDangerRed : Color{1, 1, 1, 1};
  text.outlineWidth = 3;
  name.label = &canvas;
}

// Each power's look; a power added to the table without one does not build.
PickupLook LookOf(PowerKind power) {
  switch (power) {
    case PowerKind::Thund: return {"Thunder Pickup", kThunderYellow, ThunderModel, Spin(2.4f, 0.12f)};
    case PowerKind::Bomb: return {"Bomb Pickup", kBombOrange, BombModel, Throb(0.9f, 1.18f, 40)};
    case PowerKind::SpeedSlow: return {"Speed Slow Pickup", kSlowIce, SpeedSlowModel, Turnover(2.5f)};
    case PowerKind::Shied: return {"Shield Pickup", kShieldCyan, ShieldModel, Spin(3.0f, 0.08f)};
    case PowerKind::Shoot: return {"Shoot Pickup", kShootAmber, ShootModel, Spin(0.9f, 0.05f)};
    case PowerKind::Toxic: return {"Toxic Pickup", kToxicGreen, ToxicModel, Squash(1.1f)};
    case PowerKind::Rocket: return {"Rocket Pickup", kRocketRed, BuildRocketPickupModel, Spin(1.6f, 0.25f)};
    case PowerKind::PlayerHealth: return {"Health Pickup", kHealthPink, HealthModel, Throb(0.8f, 1.22f, 90)};
  }
  throw std::logic_error("a power without a look");
}

// A pickup: the tablet-catching column and the power's behaviour on the root, the model held
// at the tablets' height above a glowing ring in the power's colour.
GameObject& BuildPickup(platform::Scene& scene, const PowerRow& power) {
  const PickupLook look = LookOf(power.kind);
  auto& root = scene.CreateTemplate(look.name);
  root.tag = "Power";
  auto& column = root.AddComponent<platform::CapsuleCollider>();
  column.isTrigger = true;
  column.radius = kPickupReach;
  column.height = kPickupColumn;
  PickupClassOf(power.kind).add(root);

  auto& hover = root.CreateChild("Hover");
  hover.AddComponent<PickupHover>().height = kTabletLane;
  const Color glow = power.hazard ? kDangerRed : look.color;
  GlowPart(hover, "Ring", MeshShape::Cylinder, Scaled(glow, 1, power.hazard ? 0.8f : 0.55f), {0, -kTabletLane + 0.03f, 0},
           {kPickupLook, 0.01f, kPickupLook});
  // A hazard glows red and strong, so no good pickup can be taken for one at a glance.
  GlowPart(hover, "Halo", MeshShape::Sphere, Scaled(glow, 0.8f, power.hazard ? 0.38f : 0.16f), {0, 0, 0},
           Vector3(1.05f * kPickupLook));
  if (power.hazard) CautionTape(hover);
  auto& model = hover.CreateChild("Model");
  model.transform().localScale = Vector3(kPickupLook);
  look.model(model);
  auto& idle = model.AddComponent<platform::Animation>();
  idle.clips.push_back(look.idle);
  idle.defaultClip = look.idle.name;
  idle.playOnStart = true;
  BuildPickupName(root, hover, power);
  return root;
}

GameObject& BuildBadge(platform::Scene& scene) {
  auto& badge = scene.CreateTemplate("Power Badge");
  badge.AddComponent<platform::UiRect>().Anchor({0.5f, 0.5f}, {0, 0}, {76, 76});
  auto& back = badge.AddComponent<platform::Image>();
  back.color = ui_kit::palette::kShade;
  back.cornerRadius = 18;
  // Neither the back nor the icon takes taps, so a badge doesn't block what lies under it.
  back.raycastTarget = false;
  badge.AddComponent<PowerBadgeSlot>();

  auto& icon = badge.CreateChild("Icon");
  // Raised by 8 from the middle to leave room for the seconds along the bottom edge.
  icon.AddComponent<platform::UiRect>().Anchor({0.5f, 0.5f}, {0, 8}, {50, 50});
  auto& picture = icon.AddComponent<platform::Image>();
  picture.preserveAspect = true;
  picture.raycastTarget = false;

  auto& seconds = badge.CreateChild("Seconds");
  seconds.AddComponent<platform::UiRect>().Anchor({0.5f, 0}, {0, 4}, {70, 26});
  auto& label = seconds.AddComponent<platform::TextLabel>();
  label.fontSize = 22;
  label.bold = true;

  auto& timer = badge.AddComponent<PowerTimer>();
  // The timer works on the label and picture made above, so both must exist before it is wired up.
  timer.timerTxt = &label;
  timer.iconImg = &picture;
  return badge;
}

// Worn by a frozen virus: an icy shell with sparks crackling over it.
GameObject& BuildThunderCoat(platform::Scene& scene) {
  auto& coat = scene.CreateTemplate("Thunder Coat");
  // Lifted by half a unit from the origin of whatever wears it.
  coat.transform().localPosition = {0, 0.5f, 0};
  // Deep ice blue: the pale shell it had vanished against the silver viruses.
  GlowPart(coat, "Shell", MeshShape::Sphere, {0.25f, 0.55f, 1.0f, 0.5f}, {0, 0, 0}, {1.35f, 1.35f, 1.35f});
  // The arcs have their own parent, so the animation whirls them while the shell stays still.
  auto& crackle = coat.CreateChild("Crackle");
  for (int arc = 0; arc < 4; ++arc) {
    const float angle = 90.0f * static_cast<float>(arc);
    auto& arm = crackle.CreateChild("Arc Arm");
    // Tilted by 35 degrees and a quarter turn apart, so the arcs lean outwards around the shell.
    arm.transform().SetLocalEulerAngles({35, angle, 0});
    GlowPart(arm, "Arc", MeshShape::Box, kThunderYellow, {0, 0.62f, 0}, {0.05f, 0.34f, 0.05f}, {0, 0, 30});
  }
  auto& flicker = crackle.AddComponent<platform::Animation>();
  // Uneven on purpose of effect: 200 degrees in the first 0.3 s and 160 in the second, with the
  // size jumping about in the first 0.2 s, which reads as flicker instead of a steady spin.
  flicker.clips.push_back({"Crackle", 0.6f, true,
                           {{TrackKind::Rotation, {{0, {0, 0, 0}}, {0.3f, {0, 200, 0}}, {0.6f, {0, 360, 0}}}},
                            {TrackKind::Scale, {{0, {1, 1, 1}}, {0.1f, {1.1f, 0.9f, 1.1f}}, {0.2f, {0.95f, 1.05f, 0.95f}},
                                                {0.6f, {1, 1, 1}}}}}});
  flicker.defaultClip = "Crackle";
  flicker.playOnStart = true;
  return coat;
}

// Around the character's standing point: a glassy dome whose edge takes every touching virus.
GameObject& BuildShieldCoat(platform::Scene& scene) {
  auto& coat = scene.CreateTemplate("Shield Coat");
  coat.tag = contact_tags::kShield;
  coat.transform().localPosition = kCharacterCentre;
  auto& edge = coat.AddComponent<platform::SphereCollider>();
  edge.isTrigger = true;
  edge.radius = 1.7f;
  auto& dome = coat.CreateChild("Dome");
  GlowPart(dome, "Glass", MeshShape::Sphere, Scaled(kShieldCyan, 0.8f, 0.22f), {0, 0, 0}, {3.2f, 3.2f, 3.2f});
  GlowPart(dome, "Band", MeshShape::Cylinder, Scaled(kShieldCyan, 1, 0.6f), {0, -0.7f, 0}, {3.0f, 0.02f, 3.0f});
  auto& pulse = dome.AddComponent<platform::Animation>();
  pulse.clips.push_back({"Pulse", 1.2f, true,
                         {{TrackKind::Scale, {{0, {1, 1, 1}}, {0.6f, {1.05f, 1.05f, 1.05f}}, {1.2f, {1, 1, 1}}}},
                          {TrackKind::Rotation, {{0, {0, 0, 0}}, {1.2f, {0, 60, 0}}}}}});
  pulse.defaultClip = "Pulse";
  pulse.playOnStart = true;
  return coat;
}

// The toxic blob: a glowing green drop that falls under gravity and smears a trail.
GameObject& BuildToxicBlob(platform::Scene& scene) {
  auto& blob = scene.CreateTemplate("Toxic Blob");
  auto& body = blob.AddComponent<platform::Rigidbody>();
  body.mass = 0.5f;
  body.freezeRotation = true;
  // Not made a trigger, unlike the pickups and the rocket.
  blob.AddComponent<platform::SphereCollider>().radius = 0.22f;
  auto& toxic = blob.AddComponent<ToxicThrow>();
  toxic.rb = &body;
  auto slime = Paint(kToxicGreen, 0.5f);
  Part(blob, "Drop", MeshShape::SpikyBall, slime, {0, 0, 0}, {0.4f, 0.4f, 0.4f});
  auto& glow = blob.AddComponent<VirusGlow>();
  // The same material the drop is painted with. A second Paint call here would leave the glow
  // working on a material that the drop doesn't wear.
  glow.material = slime;
  // Dark and bright ends of the glow: the green channel is 0.3 at one and 1.4 at the other.
  glow.defaultColor = Scaled(kToxicGreen, 0.3f);
  glow.glowColor = Scaled(kToxicGreen, 1.4f);
  glow.speed = 3;
  auto& trail = blob.CreateChild("Trail").AddComponent<platform::TrailRenderer>();
  trail.SetColor(Scaled(kToxicGreen, 1, 0.8f));
  trail.time = 0.35f;
  trail.width = 0.2f;
  return blob;
}

// Healing: a burst of rising green motes, then a soft ring that breathes around the character
// for the rest of the run.
GameObject& BuildHealing(platform::Scene& scene) {
  auto& effect = scene.CreateTemplate("Healing");
  effect.transform().localPosition = {0, 0.05f, 0};
  auto& burst = effect.AddComponent<platform::ParticleBurst>(BurstPreset(BurstKind::Healing));
  burst.settings.count = 36;
  burst.settings.color = {0.45f, 1.0f, 0.55f, 1};
  const Color mint{0.4f, 1.0f, 0.6f, 1};
  auto& ring = GlowPart(effect, "Ring", MeshShape::Cylinder, Scaled(mint, 1, 0.5f), {0, 0, 0}, {2.2f, 0.01f, 2.2f});
  auto& breathe = ring.AddComponent<platform::Animation>();
  breathe.clips.push_back({"Breathe", 1, true,
                           {{TrackKind::Scale, {{0, {2.2f, 0.01f, 2.2f}}, {0.5f, {2.6f, 0.01f, 2.6f}}, {1, {2.2f, 0.01f, 2.2f}}}}}});
  breathe.defaultClip = "Breathe";
  breathe.playOnStart = true;
  auto& motes = effect.CreateChild("Motes");
  for (int i = 0; i < 3; ++i) {
    auto& arm = motes.CreateChild("Mote Arm");
    arm.transform().SetLocalEulerAngles({0, 120.0f * static_cast<float>(i), 0});
    auto& plus = arm.CreateChild("Plus");
    // Big enough to read as crosses from the camera's height, not as specks.
    plus.transform().localPosition = {0.95f, 0.5f, 0};
    GlowPart(plus, "Upright", MeshShape::Box, mint, {0, 0, 0}, {0.12f, 0.42f, 0.12f});
    GlowPart(plus, "Bar", MeshShape::Box, mint, {0, 0, 0}, {0.42f, 0.12f, 0.12f});
  }
  auto& rise = motes.AddComponent<platform::Animation>();
  rise.clips.push_back({"Rise", 1.2f, true,
                        {{TrackKind::Position, {{0, {0, 0, 0}}, {1.2f, {0, 1.4f, 0}}}},
                         {TrackKind::Rotation, {{0, {0, 0, 0}}, {1.2f, {0, 90, 0}}}}}});
  rise.defaultClip = "Rise";
  rise.playOnStart = true;
  return effect;
}

// The rocket: a dynamic body lobbed on its arc, with a fiery trail; its trigger is wide because
// it flies its arc 1.5 above the one it was aimed on and must still take its target.
GameObject& BuildRocket(platform::Scene& scene) {
  auto& rocket = scene.CreateTemplate("Rocket");
  auto& body = rocket.AddComponent<platform::Rigidbody>();
  body.mass = 1;
  // Keeps physics from tipping the rocket over, which its upright pose depends on.
  body.freezeRotation = true;
  auto& reach = rocket.AddComponent<platform::SphereCollider>();
  // It touches targets without being pushed off its arc by them.
  reach.isTrigger = true;
  reach.radius = 0.6f;
  auto& flight = rocket.AddComponent<RocketFirePower>();
  // The flight code gets the body here, so the body has to be added first.
  flight.rb = &body;
  // Nothing turns the rocket along its arc, so it stands nose up: every volley is lobbed
  // upwards, and lying on its side it read as drifting sideways.
  auto& model = rocket.CreateChild("Model");
  RocketModel(model, 1.0f);
  auto& trail = rocket.CreateChild("Trail").AddComponent<platform::TrailRenderer>();
  trail.SetColor({1.0f, 0.6f, 0.2f, 1});
  trail.time = 0.4f;
  trail.width = 0.22f;
  return rocket;
}

}  // namespace

void BuildPowerTemplates(platform::Scene& scene, PowerManager& powers) {
  for (const PowerRow& power : PowerTable()) powers.*power.pickupTemplate = &BuildPickup(scene, power);

  powers.powerTimerPrefab = &BuildBadge(scene);
  powers.badgeIcons = power_icons::BadgeIcons();
  powers.thundPower = &BuildThunderCoat(scene);
  powers.shieldCoat = &BuildShieldCoat(scene);
  powers.toxicThrowPrefab = &BuildToxicBlob(scene);
  powers.healthPartical = &BuildHealing(scene);
  powers.rocketFirePower = &BuildRocket(scene);

  powers.radius = kPlacementSpread;
  powers.powerPostion.clear();
  for (const Vector3& at : kAnchors) {
    auto& anchor = scene.CreateObject("Power Anchor");
    anchor.transform().SetPosition(at);
    powers.powerPostion.push_back(&anchor);
  }
}
