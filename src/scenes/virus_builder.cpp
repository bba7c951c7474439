#include "scenes/virus_builder.h"

#include <memory>

#include "data/contact_tags.h"
#include "data/level_table_file.h"
#include "data/tuning_file.h"
#include "flow/game_controller.h"
#include "platform/objects/animation.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_builder.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_burst.h"
#include "platform/physics/rigidbody.h"
#include "platform/objects/scene.h"
#include "platform/physics/sphere_collider.h"
#include "platform/interface/ui.h"
#include "scenes/burst_presets.h"
#include "scenes/scene_parts.h"
#include "viruses/enemy.h"
#include "viruses/generate_virus.h"
#include "viruses/world_canvas.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Vector3;

// One row per virus kind. The field is a pointer to a GameController member, so a single loop can
// fill a different handle for each kind.
struct VirusLook {
  platform::Handle<Enemy> GameController::*field;
  Color color;
  bool big;
  bool twoTone;  // the "two" kinds carry a second ring of spikes in a darker shade
};

constexpr Color kSilver{0.78f, 0.81f, 0.88f, 1};
constexpr Color kSky{0.35f, 0.72f, 1.0f, 1};
constexpr Color kGreen{0.38f, 0.9f, 0.42f, 1};
constexpr Color kPink{1.0f, 0.45f, 0.74f, 1};

// In the order of LevelTableFile::VirusKinds.
const VirusLook kLooks[] = {
    {&GameController::oneBigSilver, kSilver, true, false}, {&GameController::oneSmallSilver, kSilver, false, false},
    {&GameController::oneBigSky, kSky, true, false},       {&GameController::oneSmallSky, kSky, false, false},
    {&GameController::twoBigGreen, kGreen, true, true},    {&GameController::twoSmallGreen, kGreen, false, true},
    {&GameController::twoBigPink, kPink, true, true},      {&GameController::twoSmallPink, kPink, false, true},
    {&GameController::twoBigSky, kSky, true, true},        {&GameController::twoSmallSky, kSky, false, true},
};

// What sets the big kinds apart from the small ones.
struct VirusSizes {
  float bigRadius = 0.6f;
  float smallRadius = 0.42f;
  // A small virus takes two tablets whatever the level; big ones take the level's damage.
  float smallDamage = 50;
};

// Starting life of both sizes; the "Enemy" tuning section is applied after it and may replace it.
constexpr float kLife = 100;
// The life label floats this far above the top of the body.
constexpr float kLabelGap = 0.45f;

// Spawn points on an oval round the character, wider across the screen's height (world x)
// than its width; the last one is never drawn, so it sits where a virus would be unfair.
const Vector3 kSpawnPoints[] = {{-4.4f, 0, 0},   {-3.5f, 0, 2.5f}, {-3.5f, 0, -2.5f},
                                {3.5f, 0, 2.0f},  {3.5f, 0, -2.0f}, {3.6f, 0, 0}};
// Starting value only: BuildSpawner sets it before applying the tuning.
constexpr float kSpawnRadius = 0.8f;

// The struct begins with its defaults and the tuning writes through the pointers, so the defaults
// have to be in place before Apply runs.
VirusSizes TunedSizes(const Tuning& tuning) {
  VirusSizes sizes;
  tuning.Apply("Spawn", {{"bigVirusRadius", &sizes.bigRadius},
                         {"smallVirusRadius", &sizes.smallRadius},
                         {"smallVirusDamage", &sizes.smallDamage}});
  return sizes;
}

// Scales the colour channels but keeps alpha, so a darker part is no more see-through than the
// original.
Color Darker(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

using scene_parts::Paint;

// A virus's parts scale evenly.
platform::MeshRenderer& Part(GameObject& parent, const std::string& name, std::shared_ptr<platform::Mesh> mesh,
                             std::shared_ptr<platform::Material> paint, Vector3 position, float scale) {
  return scene_parts::Part(parent, name, std::move(mesh), std::move(paint), position, {scale, scale, scale});
}

// A dark pool on the floor with a rim of the virus's own glowing colour round it: a pale virus on
// the blue-grey floor would otherwise melt into it.
void BuildFloorRim(GameObject& virus, const VirusLook& look, float radius) {
  const auto disc = platform::Mesh::Shape(platform::MeshShape::Cylinder);
  auto& rim = scene_parts::Part(virus, "Floor Rim", disc, Paint(look.color, 1.0f), {0, 0.015f, 0},
                                {radius * 2.5f, 0.01f, radius * 2.5f});
  rim.castShadow = false;
  auto& pool = scene_parts::Part(virus, "Floor Pool", disc, Paint({0.04f, 0.04f, 0.08f, 1}, 0), {0, 0.02f, 0},
                                 {radius * 2.2f, 0.01f, radius * 2.2f});
  pool.castShadow = false;
}

void BuildBody(GameObject& virus, const VirusLook& look, float radius) {
  static const auto kOneSpikes = platform::MeshBuilder::SpikyBall(0.36f, 12, 0.14f, 0.05f, 20);
  static const auto kTwoSpikes = platform::MeshBuilder::SpikyBall(0.36f, 22, 0.12f, 0.04f, 20);
  BuildFloorRim(virus, look, radius);
  auto& body = Part(virus, "Body", look.twoTone ? kTwoSpikes : kOneSpikes, Paint(look.color, 0.45f), {0, radius, 0},
                    radius / 0.5f)
                   .gameObject();
  if (look.twoTone)
    Part(body, "Core", platform::Mesh::Shape(platform::MeshShape::Sphere), Paint(Darker(look.color, 0.7f), 0.1f),
         {0, 0, 0}, 0.8f);
  // Eyes on the side that faces the character (the virus looks at the middle of the arena).
  auto white = Paint({1, 1, 1, 1}, 0.2f);
  auto pupil = Paint({0.08f, 0.08f, 0.12f, 1}, 0);
  for (float side : {-1.0f, 1.0f}) {
    auto& eye = Part(body, "Eye", platform::Mesh::Shape(platform::MeshShape::Sphere), white, {side * 0.13f, 0.1f, -0.3f}, 0.17f);
    eye.castShadow = false;
    Part(eye.gameObject(), "Pupil", platform::Mesh::Shape(platform::MeshShape::Sphere), pupil, {0, 0, -0.32f}, 0.55f)
        .castShadow = false;
  }
}

// A wobble of the whole virus; scale only, because the virus moves itself.
void AddWobble(GameObject& virus, bool big) {
  // The clip scales the virus's root, whose origin is at floor level, so the body squashes and
  // stretches from the floor up instead of sinking into it.
  auto& wobble = virus.AddComponent<platform::Animation>();
  const float amount = big ? 0.07f : 0.1f;
  // Height moves against width and depth: a big virus goes to 1.07 wide and 0.93 high, then to
  // 0.93 wide and 1.07 high. The key times start as fractions; with a length of 0.9 the first
  // squash ends up at 0.225. The first and last keys are equal, so a repeat shows no jump.
  wobble.clips.push_back({"Wobble", big ? 0.9f : 0.6f, true,
                          {{platform::TrackKind::Scale,
                            {{0, {1, 1, 1}},
                             {0.25f, {1 + amount, 1 - amount, 1 + amount}},
                             {0.5f, {1, 1, 1}},
                             {0.75f, {1 - amount, 1 + amount, 1 - amount}},
                             {1, {1, 1, 1}}}}}});
  // Keys are fractions of the clip; stretch them to its length.
  for (auto& key : wobble.clips.back().tracks.back().keys) key.time *= wobble.clips.back().length;
  wobble.defaultClip = "Wobble";
}

// The floating life label: a bar that empties with each hit and the hits taken of those needed.
void BuildLifeLabel(Enemy& enemy, GameObject& virus, float radius, const Tuning& tuning) {
  auto& label = virus.CreateChild("Life Label");
  auto& canvas = label.AddComponent<platform::Canvas>();
  canvas.mode = platform::CanvasMode::WorldSpace;
  canvas.worldUnitsPerPixel = 0.01f;
  label.AddComponent<platform::UiRect>().sizeDelta = {130, 50};
  auto& follow = label.AddComponent<WorldCanvas>();
  follow.target = &virus;
  follow.yPos = kLabelGap;
  tuning.Apply("WorldCanvas", {{"yPos", &follow.yPos}});
  follow.yPos += radius * 2;

  auto& track = label.CreateChild("Life Track");
  track.AddComponent<platform::UiRect>().Anchor({0.5f, 0.0f}, {0, 0}, {100, 14});
  auto& trackImage = track.AddComponent<platform::Image>();
  trackImage.color = {0.08f, 0.1f, 0.18f, 0.7f};
  trackImage.cornerRadius = 7;
  auto& fill = track.CreateChild("Life Fill");
  fill.AddComponent<platform::UiRect>().Anchor({0.5f, 0.5f}, {0, 0}, {96, 10});
  auto& bar = fill.AddComponent<platform::FilledImage>();
  bar.color = {1.0f, 0.38f, 0.38f, 1};
  bar.cornerRadius = 5;

  auto& hits = label.CreateChild("Hits");
  hits.AddComponent<platform::UiRect>().Anchor({0.5f, 1.0f}, {0, 0}, {130, 34});
  auto& text = hits.AddComponent<platform::TextLabel>();
  // Read at arm's length on a 360-pixel-wide phone.
  text.fontSize = 30;
  text.bold = true;
  text.outlineWidth = 3;

  enemy.worldCanvas = &follow;
  enemy.image = &bar;
  enemy.killText = &text;
}

GameObject& Burst(platform::Scene& scene, const std::string& name, BurstKind kind, Color color, int count) {
  auto& effect = scene.CreateTemplate(name);
  auto& burst = effect.AddComponent<platform::ParticleBurst>(BurstPreset(kind));
  burst.settings.color = color;
  burst.settings.count = count;
  return effect;
}

Enemy& BuildVirus(platform::Scene& scene, const std::string& kind, const VirusLook& look, const VirusSizes& sizes,
                  const Tuning& tuning) {
  const float radius = look.big ? sizes.bigRadius : sizes.smallRadius;
  auto& virus = scene.CreateTemplate("Virus " + kind);
  virus.tag = contact_tags::kEnemy;
  virus.AddComponent<platform::Rigidbody>().SetKinematic(true);
  auto& collider = virus.AddComponent<platform::SphereCollider>();
  collider.radius = radius * 1.1f;
  collider.center = {0, radius, 0};

  auto& enemy = virus.AddComponent<Enemy>();
  enemy.enemyTypes = look.big ? "Big" : "Small";
  enemy.life = kLife;
  tuning.Apply("Enemy", {{"life", &enemy.life},
                         {"enemyReverseSpeed", &enemy.enemyReverseSpeed},
                         {"damageRateToPlayer", &enemy.damageRateToPlayer}});
  if (!look.big) enemy.damageRate = sizes.smallDamage;
  BuildBody(virus, look, radius);
  AddWobble(virus, look.big);
  BuildLifeLabel(enemy, virus, radius, tuning);

  auto& front = virus.CreateChild("Hit Point");
  front.transform().localPosition = {0, radius, -radius};
  enemy.hitParticalPostion = &front;
  auto& top = virus.CreateChild("Toxic Throw Point");
  // Two units up: the throw's arc is worked out to land on the character from that height.
  top.transform().localPosition = {0, 2.0f, 0};
  enemy.toxicThrowPostion = &top;
  enemy.hitPartical = &Burst(scene, "Strike " + kind, BurstKind::Strike, {1, 1, 1, 1}, 10);
  enemy.partical = &Burst(scene, "Death " + kind, BurstKind::Death, look.color, look.big ? 36 : 24);
  return enemy;
}

}  // namespace

std::vector<platform::Handle<Enemy>> BuildVirusTemplates(platform::Scene& scene, GameController& controller,
                                                         const Tuning& tuning) {
  std::vector<platform::Handle<Enemy>> templates;
  const auto& kinds = LevelTableFile::VirusKinds();
  const VirusSizes sizes = TunedSizes(tuning);
  // The same index reads the kind's name and its look, so VirusKinds and kLooks must have the same
  // length and order; adding a kind means adding to both.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    Enemy& virus = BuildVirus(scene, kinds[i], kLooks[i], sizes, tuning);
    // Writes the controller's handle picked by the row, such as twoBigGreen for index 4. The
    // returned list refers to the same templates, not to copies.
    controller.*kLooks[i].field = &virus;
    templates.emplace_back(&virus);
  }
  return templates;
}

GenerateVirus& BuildSpawner(platform::Scene& scene, const Tuning& tuning) {
  auto& object = scene.CreateObject("Virus Spawner");
  auto& spawner = object.AddComponent<GenerateVirus>();
  spawner.parentVirus = &scene.CreateObject("Viruses");
  spawner.parentCanvas = &scene.CreateObject("Virus Labels");
  spawner.radius = kSpawnRadius;
  tuning.Apply("GenerateVirus", {{"radius", &spawner.radius}});
  // Copied into a vector because the tuning may write to it, while the built-in points are
  // constant.
  std::vector<Vector3> points(std::begin(kSpawnPoints), std::end(kSpawnPoints));
  tuning.Apply("Spawn", {{"points", &points}});
  // The points keep their order in the spawner; the note at kSpawnPoints depends on which one
  // comes last.
  for (const Vector3& at : points) {
    auto& point = scene.CreateObject("Spawn Point");
    point.transform().localPosition = at;
    spawner.transforms.emplace_back(&point);
  }
  return spawner;
}
