// What the renderer draws: meshes and materials, trails, bursts, shadows and the draw queue
// without a GPU; then real pictures drawn offscreen with GL and read back pixel by pixel.
#include "platform/rendering/render.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/rendering/camera.h"
#include "platform/desktop/gl_offscreen_context.h"
#include "platform/desktop/gl_renderer.h"
#include "platform/desktop/gl_scene_pass.h"
#include "platform/desktop/gl_text_cache.h"
#include "platform/desktop/gl_texture_cache.h"
#include "platform/desktop/gl_ui_pass.h"
#include "platform/rendering/mesh_builder.h"
#include "platform/objects/random.h"
#include "platform/objects/scene.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"

namespace platform {
namespace {

constexpr MeshShape kShapes[] = {MeshShape::Sphere, MeshShape::Capsule, MeshShape::Box,      MeshShape::Cylinder,
                                 MeshShape::Cone,   MeshShape::Plane,   MeshShape::SpikyBall};
const char* NameOf(MeshShape shape) {
  // Indexed by the enumerator's value, so the order of the names has to match the order of
  // MeshShape.
  static const char* const kNames[] = {"sphere", "capsule", "box", "cylinder", "cone", "plane", "spiky ball"};
  return kNames[static_cast<int>(shape)];
}

// The shape's mesh and every stand-in below it.
std::vector<std::shared_ptr<Mesh>> WithStandIns(MeshShape shape) {
  // The full mesh comes first, then each simpler() in turn until one has none, so neighbours in
  // the list are one step of detail apart. The chain has to end: a mesh that led back to itself
  // would keep the loop going for ever.
  std::vector<std::shared_ptr<Mesh>> meshes{Mesh::Shape(shape)};
  while (meshes.back()->simpler()) meshes.push_back(meshes.back()->simpler());
  return meshes;
}

// Measured from the mesh's own origin, which is the centre of the balls but not of the cone, whose
// base lies at y = 0.
float Radius(const MeshVertex& vertex) { return glm::length(vertex.position); }

TEST(RenderMeshTest, EveryShapeAndStandInIsWellFormed) {
  for (MeshShape shape : kShapes) {
    for (const auto& mesh : WithStandIns(shape)) {
      SCOPED_TRACE(std::string(NameOf(shape)) + " with " + std::to_string(mesh->indices().size()) + " indices");
      const auto& vertices = mesh->vertices();
      const auto& indices = mesh->indices();
      ASSERT_FALSE(indices.empty());
      ASSERT_EQ(indices.size() % 3, 0u);
      // Has to hold before the triangle loop below, which uses the indices unchecked: the ASSERT
      // ends the test here instead of letting it read past the end of the vertices.
      for (uint32_t index : indices) ASSERT_LT(index, vertices.size());
      for (const MeshVertex& vertex : vertices) {
        ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
        ASSERT_GE(vertex.uv.x, 0.0f);
        ASSERT_LE(vertex.uv.x, 1.0f);
        ASSERT_GE(vertex.uv.y, 0.0f);
        ASSERT_LE(vertex.uv.y, 1.0f);
      }
      // Counter-clockwise from outside: the face normal agrees with the normals of its corners,
      // or back-face culling would eat the outside of the shape.
      for (std::size_t i = 0; i < indices.size(); i += 3) {
        const MeshVertex& a = vertices[indices[i]];
        const MeshVertex& b = vertices[indices[i + 1]];
        const MeshVertex& c = vertices[indices[i + 2]];
        // For a = (0, 0, 0), b = (1, 0, 0), c = (0, 1, 0) this gives (0, 0, 1), towards a viewer
        // who sees the corners run counter-clockwise; with b and c swapped it gives (0, 0, -1).
        // Its length is twice the triangle's area, so a triangle with a repeated corner gives
        // zero.
        const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-9f) << "triangle " << i / 3 << " has no area";
        ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3 << " faces inwards";
      }
    }
  }
}

TEST(RenderMeshTest, ShapesHaveTheirStandardSizesAndStandInsKeepThem) {
  struct Case {
    MeshShape shape;
    Vector3 min;
    Vector3 max;
  };
  // The spiky ball has no row here: its outline is checked by radius in the next test.
  const Case cases[] = {
      {MeshShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {MeshShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {MeshShape::Cone, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}},
      {MeshShape::Plane, {-5, 0, -5}, {5, 0, 5}},
  };
  for (const Case& c : cases) {
    for (const auto& mesh : WithStandIns(c.shape)) {
      SCOPED_TRACE(NameOf(c.shape));
      // Coarse rings fall inside the round outline, never outside it.
      for (int axis = 0; axis < 3; ++axis) {
        // The two NEAR checks let a coarse mesh fall short by up to 0.05, and the two after them
        // close the outer side. For the sphere a lowest x of -0.46 passes all four, while -0.501
        // is near enough but fails for reaching outside.
        EXPECT_NEAR(mesh->boundsMin()[axis], c.min[axis], 0.05f);
        EXPECT_NEAR(mesh->boundsMax()[axis], c.max[axis], 0.05f);
        EXPECT_GE(mesh->boundsMin()[axis], c.min[axis] - 1e-5f);
        EXPECT_LE(mesh->boundsMax()[axis], c.max[axis] + 1e-5f);
      }
    }
  }
}

TEST(RenderMeshTest, SpikyBallHasSpikesWhereTheSphereIsRound) {
  auto radii = [](const Mesh& mesh) {
    // Both iterators are dereferenced below, so the mesh must have at least one vertex.
    auto [low, high] =
        std::minmax_element(mesh.vertices().begin(), mesh.vertices().end(),
                            [](const MeshVertex& a, const MeshVertex& b) { return Radius(a) < Radius(b); });
    return std::pair{Radius(*low), Radius(*high)};
  };
  for (const auto& mesh : WithStandIns(MeshShape::SpikyBall)) {
    auto [inner, outer] = radii(*mesh);
    EXPECT_LE(inner, 0.5f + 1e-5f);
    EXPECT_NEAR(outer, 0.7f, 0.01f);
  }
  auto [inner, outer] = radii(*Mesh::Shape(MeshShape::Sphere));
  // A spread of zero between the nearest and the farthest vertex means that they all lie at one
  // radius. It also shows that the measure tells the two shapes apart.
  EXPECT_NEAR(outer - inner, 0.0f, 1e-5f);
}

TEST(RenderMeshTest, ShapesAreBuiltOnceAndStandInsAreCheaper) {
  for (MeshShape shape : kShapes) {
    SCOPED_TRACE(NameOf(shape));
    // These are shared pointers, so being equal means being the same Mesh object, not just one
    // with the same contents.
    EXPECT_EQ(Mesh::Shape(shape), Mesh::Shape(shape));
    auto meshes = WithStandIns(shape);
    for (std::size_t i = 1; i < meshes.size(); ++i) {
      EXPECT_LT(meshes[i]->indices().size(), meshes[i - 1]->indices().size());
      EXPECT_LT(meshes[i]->simplerBelowPixels(), meshes[i - 1]->simplerBelowPixels() + 1e-3f);
    }
  }
  EXPECT_TRUE(Mesh::Shape(MeshShape::SpikyBall)->simpler());
}

TEST(RenderMaterialTest, MainTextureAndTheMainTexPropertyAreOneSlot) {
  Material material({0.2f, 0.4f, 0.6f, 1});
  auto first = Texture::Solid({1, 0, 0, 1});
  auto second = Texture::Solid({0, 1, 0, 1});
  // Each write goes in through one way and is read back through the other, in both directions, so
  // a second copy of the slot would show up as a stale value.
  material.SetMainTexture(first);
  EXPECT_EQ(material.GetTexture("_MainTex"), first);
  material.SetTexture("_MainTex", second);
  EXPECT_EQ(material.mainTexture(), second);
  material.SetTexture("_MainTex", nullptr);
  EXPECT_EQ(material.mainTexture(), nullptr);
  // The other map is set while the main one is empty, to show that the names lead to separate
  // slots.
  material.SetTexture("_EmissionMap", first);
  EXPECT_EQ(material.GetTexture(Material::kEmissionMap), first);
  EXPECT_EQ(material.mainTexture(), nullptr);
}

TEST(RenderMaterialTest, ColoursByNameAndTheBaseColourShareOneTable) {
  Material material({0.2f, 0.4f, 0.6f, 1});
  EXPECT_EQ(material.GetColor("_Color"), (Color{0.2f, 0.4f, 0.6f, 1}));
  material.SetColor("_Color", {1, 0, 0, 0.5f});
  EXPECT_EQ(material.color(), (Color{1, 0, 0, 0.5f}));
  // A colour that was never set reads as zero in all four channels, so HasColor is what tells a
  // missing entry from one that was set.
  EXPECT_FALSE(material.HasColor("_EmissionColor"));
  EXPECT_EQ(material.GetColor("_EmissionColor"), (Color{0, 0, 0, 0}));
  // The red of 2 comes back as it went in: the table does not clamp to 1, which leaves room for
  // glows brighter than white.
  material.SetColor("_EmissionColor", {2, 1, 0, 1});
  EXPECT_EQ(material.GetColor(Material::kEmissionColor), (Color{2, 1, 0, 1}));
}

// Tests on this fixture run the engine without GL: they look at the components themselves and at
// the queue collected from the world.
class RenderSceneTest : public fixtures::EngineTest {};

TEST_F(RenderSceneTest, InstanceMaterialCopiesOnceAndLeavesTheSharedOneAlone) {
  auto shared = std::make_shared<Material>(Color{0, 1, 0, 1});
  MeshRenderer* first = nullptr;
  LoadScene([&](Scene& s) { first = &s.CreateObject("A").AddComponent<MeshRenderer>(MeshShape::SpikyBall, shared); });
  MeshRenderer* second = Instantiate(first->gameObject()).GetComponent<MeshRenderer>();
  ASSERT_EQ(second->material, shared);
  // The first call replaces the renderer's material with a copy of its own, and the next call has
  // to return that same copy, which the comparison of addresses checks. The second renderer keeps
  // pointing at the shared one, so it must not pick up the glow.
  Material& own = first->InstanceMaterial();
  own.SetColor(Material::kEmissionColor, {1, 1, 1, 1});
  EXPECT_EQ(&first->InstanceMaterial(), &own);
  EXPECT_FALSE(shared->HasColor(Material::kEmissionColor));
  EXPECT_EQ(second->material, shared);
  EXPECT_EQ(own.color(), shared->color());
  // A shared material set afterwards is never written through.
  first->material = shared;
  // Having copied once before is not enough to go by: the field holds the shared material again,
  // so a new copy is needed, or the red would reach every renderer that shares it.
  first->InstanceMaterial().SetColor({1, 0, 0, 1});
  EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1}));
}

TEST_F(RenderSceneTest, TrailRecordsItsPathAndForgetsPointsOlderThanItsTime) {
  TrailRenderer* trail = nullptr;
  LoadScene([&](Scene& s) {
    trail = &s.CreateObject("Tablet").AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    // Below the 0.1 that the object moves each frame, so each frame adds a point and the number of
    // points depends on time alone.
    trail->minVertexDistance = 0.05f;
  });
  for (int i = 1; i <= 30; ++i) {
    trail->transform().localPosition = {0.1f * static_cast<float>(i), 0, 0};
    engine.RunFrame(kFrame);
  }
  ASSERT_FALSE(trail->points().empty());
  EXPECT_NEAR(trail->points().back().position.x, 3.0f, 1e-5f);
  for (const auto& point : trail->points()) EXPECT_LE(Time::SinceStart() - point.born, 0.25 + 1e-6);
  // A quarter second of a point each frame, give or take the one on the edge.
  EXPECT_NEAR(static_cast<double>(trail->points().size()), 0.25 / kFrame, 1.0);
  // Standing still adds nothing, and the old points run out.
  Frames(30);
  EXPECT_LE(trail->points().size(), 1u);
}

TEST_F(RenderSceneTest, TrailKeepsOnlyPointsFarEnoughApartAndHoldsStillWhilePaused) {
  TrailRenderer* trail = nullptr;
  LoadScene([&](Scene& s) {
    trail = &s.CreateObject("Tablet").AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Three steps of 0.1 make up this distance, so one frame's step is too short to earn a new
    // point.
    trail->minVertexDistance = 0.3f;
  });
  for (int i = 1; i <= 6; ++i) {
    trail->transform().localPosition = {0.1f * static_cast<float>(i), 0, 0};
    engine.RunFrame(kFrame);
  }
  for (std::size_t i = 1; i < trail->points().size(); ++i)
    EXPECT_GE(glm::distance(trail->points()[i].position, trail->points()[i - 1].position), 0.3f - 1e-5f);
  const std::size_t kept = trail->points().size();
  // Points age by game time. At scale 0 none grows old enough to drop and the object stands still,
  // so the count has to hold however many frames run.
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(trail->points().size(), kept);
}

TEST_F(RenderSceneTest, TrailCopiesTakeTheTemplatesLookButNotItsPathAndStartAfreshWhenEnabled) {
  GameObject* templ = nullptr;
  LoadScene([&](Scene& s) {
    templ = &s.CreateTemplate("Tablet");
    auto& trail = templ->AddComponent<TrailRenderer>();
    trail.SetColor({1, 0.5f, 0, 1});
    trail.time = 0.4f;
    trail.width = 0.3f;
  });
  GameObject& copy = Instantiate(*templ, Vector3(3, 0, 0), Quaternion(1, 0, 0, 0));
  // Moved by its maker right after the copy, as a thrown blob is: no streak from (3, 0, 0).
  copy.transform().localPosition = {4, 0, 0};
  Frames(2);
  auto* trail = copy.GetComponent<TrailRenderer>();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(trail->color(), (Color{1, 0.5f, 0, 1}));
  EXPECT_FLOAT_EQ(trail->time, 0.4f);
  EXPECT_FLOAT_EQ(trail->width, 0.3f);
  ASSERT_FALSE(trail->points().empty());
  EXPECT_NEAR(trail->points().front().position.x, 4.0f, 1e-5f);
  // Switching off and on has to clear the path, or the ribbon would stretch across the scene from
  // x = 4 to x = -5. The list is empty as soon as the object is active again, and the next frame
  // puts the first point at the new place.
  copy.SetActive(false);
  copy.transform().localPosition = {-5, 0, 0};
  copy.SetActive(true);
  EXPECT_TRUE(trail->points().empty());
  Frames(1);
  ASSERT_EQ(trail->points().size(), 1u);
  EXPECT_NEAR(trail->points().front().position.x, -5.0f, 1e-5f);
}

TEST_F(RenderSceneTest, BurstEmitsOnStartFromItsPlaceInTheWorld) {
  ParticleBurst* burst = nullptr;
  LoadScene([&](Scene& s) {
    auto& parent = s.CreateObject("Parent");
    parent.transform().localPosition = {1, 2, 3};
    auto& child = parent.CreateChild("Burst");
    // The place in the world is (1, 2, 3) + (0, 1, 0) = (1, 3, 3), since neither object is turned
    // or scaled. Particles thrown from the local place would start near (0, 1, 0), about 3.7 units
    // off, and fail the check below.
    child.transform().localPosition = {0, 1, 0};
    burst = &child.AddComponent<ParticleBurst>();
    burst->settings.count = 7;
  });
  // A burst throws its particles as it starts, before the first frame that draws it.
  ASSERT_EQ(burst->particles().size(), 7u);
  for (const auto& particle : burst->particles()) EXPECT_LT(glm::distance(particle.position, Vector3(1, 3, 3)), 0.5f);
  // The particles stay where they were thrown when their object moves on.
  burst->transform().parent()->localPosition = {50, 0, 0};
  Frames(2);
  // Particles kept relative to their object would now be at an x of about 50.
  for (const auto& particle : burst->particles()) EXPECT_LT(particle.position.x, 10.0f);
}

// The game destroys a burst's object soon after it starts: no settings may keep a particle longer.
TEST_F(RenderSceneTest, BurstIsDoneWithinItsLongestLifetimeWhateverItAsks) {
  ParticleBurst* burst = nullptr;
  LoadScene([&](Scene& s) {
    burst = &s.CreateObject("Burst").AddComponent<ParticleBurst>(BurstSettings{.lifetime = 10, .drag = 0});
  });
  ASSERT_FALSE(burst->particles().empty());
  // Rounding up gives the first whole number of frames that covers the longest lifetime, and one
  // more allows for rounding in the summed frame times.
  Frames(static_cast<int>(std::ceil(ParticleBurst::kMaxLifetime / kFrame)) + 1);
  EXPECT_TRUE(burst->Finished());
}

TEST_F(RenderSceneTest, BurstFreezesWhilePausedAndFadesAsItAges) {
  ParticleBurst* burst = nullptr;
  LoadScene([&](Scene& s) { burst = &s.CreateObject("Burst").AddComponent<ParticleBurst>(); });
  Frames(3);
  // A copy of the list, not a reference: it has to keep the state from before the pause, or the
  // loop below would compare the list with itself.
  const auto before = burst->particles();
  Time::SetTimeScale(0);
  Frames(60);
  ASSERT_EQ(burst->particles().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(burst->particles()[i].position, before[i].position);
    EXPECT_EQ(burst->particles()[i].age, before[i].age);
  }
  // With a lifetime of 1 the ages tried below are also fractions of the particle's life.
  ParticleBurst::Particle particle{{0, 0, 0}, {0, 0, 0}, 0, 1, 1};
  std::vector<float> alphas;
  for (float age : {0.0f, 0.2f, 0.5f, 0.9f, 1.0f}) {
    particle.age = age;
    alphas.push_back(ParticleBurst::AlphaOf(particle));
  }
  EXPECT_EQ(alphas.front(), 0.0f);  // nothing pops in
  EXPECT_EQ(alphas.back(), 0.0f);   // nor out
  // The zero at age 0 is left out because the light first has to rise. From 0.2 on the values may
  // fall or stay level but not rise: is_sorted with greater fails as soon as one is larger than
  // the one before it.
  EXPECT_TRUE(std::is_sorted(alphas.begin() + 1, alphas.end(), std::greater<>()));
}

TEST_F(RenderSceneTest, BurstsLeaveTheGamesRandomSequenceAlone) {
  Random::Seed(42);
  const float expected = Random::Value();
  Random::Seed(42);
  // The burst throws its particles while the scene loads. Had it drawn from Random, the Value()
  // after it would be a later number of the sequence for seed 42 instead of the first.
  LoadScene([](Scene& s) { s.CreateObject("Burst").AddComponent<ParticleBurst>(); });
  Frames(3);
  EXPECT_EQ(Random::Value(), expected);
}

TEST_F(RenderSceneTest, QueueHoldsOnlyWhatIsLiveActiveAndEnabled) {
  LoadScene([](Scene& s) {
    s.CreateObject("Shown").AddComponent<MeshRenderer>(MeshShape::Box);
    s.CreateObject("Off").AddComponent<MeshRenderer>().SetEnabled(false);
    auto& parent = s.CreateObject("Hidden parent");
    // The child is active itself and its renderer is enabled; the inactive parent alone must keep
    // it out of the queue.
    parent.CreateChild("Hidden").AddComponent<MeshRenderer>();
    parent.SetActive(false);
    s.CreateTemplate("Template").AddComponent<MeshRenderer>();
    s.CreateObject("Trail").AddComponent<TrailRenderer>();
    s.CreateObject("Sun").AddComponent<Light>().intensity = 0.5f;
    // With two lights in the world, the queue is expected to take the one created first.
    s.CreateObject("Second sun").AddComponent<Light>();
  });
  RenderQueue queue = RenderQueue::Collect(engine.world());
  ASSERT_EQ(queue.meshes.size(), 1u);
  EXPECT_EQ(queue.meshes[0]->gameObject().name, "Shown");
  EXPECT_EQ(queue.trails.size(), 1u);
  ASSERT_NE(queue.light, nullptr);
  EXPECT_EQ(queue.light->gameObject().name, "Sun");
  // The pointer stays null when no object carries a RenderSettings, and Settings() then falls back
  // to the shared defaults, so code that needs a value should ask Settings().
  EXPECT_EQ(queue.settings, nullptr);
  EXPECT_EQ(&queue.Settings(), &RenderSettings::Defaults());
}

// Adds nothing to MeshRenderer but a dynamic type of its own, so a queue that compared exact types
// would miss it.
class SpinningMesh : public MeshRenderer {
 public:
  using MeshRenderer::MeshRenderer;
};
// A component with nothing to draw, placed next to a renderer and again under a canvas: the queue
// has to pass over it in both places.
class Idle : public Behaviour {};

// The queue knows a component by what it is, not by its exact class.
TEST_F(RenderSceneTest, QueueTakesSubclassesOfWhatItDrawsAndSkipsBehaviours) {
  LoadScene([](Scene& s) {
    auto& spinner = s.CreateObject("Spinner");
    spinner.AddComponent<Idle>();
    spinner.AddComponent<SpinningMesh>(MeshShape::Box);
    auto& hud = s.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    hud.CreateChild("Bar").AddComponent<FilledImage>();
    hud.CreateChild("Idle").AddComponent<Idle>();
  });
  for (int pass = 0; pass < 2; ++pass) {  // what the queue learnt the first time holds the second
    RenderQueue queue = RenderQueue::Collect(engine.world());
    ASSERT_EQ(queue.meshes.size(), 1u);
    EXPECT_EQ(queue.meshes[0]->gameObject().name, "Spinner");
    ASSERT_EQ(queue.screenCanvases.size(), 1u);
    ASSERT_EQ(queue.screenCanvases[0].elements.size(), 1u);
    EXPECT_EQ(queue.screenCanvases[0].elements[0]->name, "Bar");
  }
}

TEST_F(RenderSceneTest, QueueListsCanvasElementsParentsFirstAndLeavesOutHiddenOnes) {
  LoadScene([](Scene& s) {
    auto& world = s.CreateObject("Labels");
    world.AddComponent<Canvas>().mode = CanvasMode::WorldSpace;
    world.AddComponent<TextLabel>().text = "5";
    auto& hud = s.CreateObject("Hud");
    hud.AddComponent<Canvas>().sortingOrder = 2;
    auto& panel = hud.CreateChild("Panel");
    panel.AddComponent<Image>();
    panel.CreateChild("Title").AddComponent<TextLabel>();
    panel.CreateChild("Empty");
    auto& off = panel.CreateChild("Off");
    off.AddComponent<Image>().SetEnabled(false);
    hud.CreateChild("Raw").AddComponent<RawImage>();
    auto& back = s.CreateObject("Back");
    back.AddComponent<Canvas>().sortingOrder = 1;
    back.AddComponent<Image>();
    auto& closed = s.CreateObject("Closed");
    closed.AddComponent<Canvas>().SetEnabled(false);
    closed.AddComponent<Image>();
  });
  RenderQueue queue = RenderQueue::Collect(engine.world());
  ASSERT_EQ(queue.screenCanvases.size(), 2u);
  // Back was created after Hud but has order 1 against 2, so it comes first. The list runs in
  // drawing order, and what comes later covers what came before.
  EXPECT_EQ(queue.screenCanvases[0].canvas->gameObject().name, "Back");
  std::vector<std::string> names;
  for (const GameObject* element : queue.screenCanvases[1].elements) names.push_back(element->name);
  // Depth first: Panel, its child Title, then Hud's next child Raw. Empty has nothing to draw and
  // Off's image is disabled. Hud itself is missing because it carries a canvas but no graphic.
  // Closed's disabled canvas takes its image out with it, which is why there are two screen
  // canvases and not three.
  EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Title", "Raw"}));
  ASSERT_EQ(queue.worldCanvases.size(), 1u);
  EXPECT_EQ(queue.worldCanvases[0].elements.size(), 1u);
}

// The discs are worked out from the collected queue before any drawing, so their place, size and
// strength can be checked as numbers without GL.
class RenderShadowTest : public fixtures::EngineTest {
 protected:
  // A unit sphere resting at `height` above y = 0 (its bottom there), scaled by `scale`.
  MeshRenderer& AddBody(Scene& s, Vector3 at, float scale = 1) {
    auto& body = s.CreateObject("Body");
    // The sphere's radius is half its scale, so raising the centre by that much puts the bottom at
    // the given point: scale 2 at y = -1 gives a centre at y = 0.
    body.transform().localPosition = at + Vector3(0, 0.5f * scale, 0);
    body.transform().localScale = Vector3(scale);
    return body.AddComponent<MeshRenderer>(MeshShape::Sphere);
  }
  std::vector<ShadowDisc> Discs() { return RenderQueue::Collect(engine.world()).ShadowDiscs(); }
};

TEST_F(RenderShadowTest, DiscsFadeAndWidenWithHeightAndGoAboveTheFadeHeight) {
  // Six bodies but five discs: the one at 4.1 casts none, so with the default settings the fade
  // ends between 3.9 and 4.1. Each body stands at x = 10 times its height, which keeps them apart
  // and makes sorting by x the same as sorting by height.
  const float heights[] = {0, 1, 2, 3, 3.9f, 4.1f};
  LoadScene([&](Scene& s) {
    for (float height : heights) AddBody(s, {height * 10, height, 0});
  });
  auto discs = Discs();
  ASSERT_EQ(discs.size(), 5u);
  std::sort(discs.begin(), discs.end(), [](auto& a, auto& b) { return a.center.x < b.center.x; });
  EXPECT_NEAR(discs[0].alpha, RenderSettings::Defaults().shadowStrength, 1e-5f);
  for (std::size_t i = 0; i < discs.size(); ++i) {
    EXPECT_NEAR(discs[i].center.y, 0.0f, 0.02f);  // on the floor, whatever the height
    EXPECT_NEAR(discs[i].center.x, heights[i] * 10, 1e-4f);
    if (i == 0) continue;
    EXPECT_LT(discs[i].alpha, discs[i - 1].alpha);
    EXPECT_GT(discs[i].radius, discs[i - 1].radius);
  }
}

TEST_F(RenderShadowTest, DiscsLieOnTheHighestFloorBelowAndFollowTheBodysSize) {
  LoadScene([&](Scene& s) {
    auto& look = s.CreateObject("Look").AddComponent<RenderSettings>();
    look.floorHeight = -1;
    auto& step = s.CreateObject("Step");
    // The box reaches 0.25 either way from y = 0.25, so its top is at 0.5, where the first body
    // rests. It spans x from -2 to 2, so the body at x = 10 misses it and its shadow falls to the
    // floor height of -1.
    step.transform().localPosition = {0, 0.25f, 0};
    step.transform().localScale = {4, 0.5f, 4};
    auto& stepRenderer = step.AddComponent<MeshRenderer>(MeshShape::Box);
    stepRenderer.receiveShadows = true;
    stepRenderer.castShadow = false;
    auto& roof = s.CreateObject("Roof");
    // The roof receives shadows and spans x from -5 to 5, so it covers the first body's column,
    // but from above. A search for the highest floor that forgot to ask for one below the body
    // would put the disc at y = 5.
    roof.transform().localPosition = {0, 5, 0};
    roof.AddComponent<MeshRenderer>(MeshShape::Plane).receiveShadows = true;
    roof.GetComponent<MeshRenderer>()->castShadow = false;
    AddBody(s, {0, 0.5f, 0}, 1);  // on the step
    AddBody(s, {10, -1, 0}, 2);   // beside it, on the floor height
    AddBody(s, {20, -1, 0}, 1).castShadow = false;
  });
  auto discs = Discs();
  ASSERT_EQ(discs.size(), 2u);
  std::sort(discs.begin(), discs.end(), [](auto& a, auto& b) { return a.center.x < b.center.x; });
  EXPECT_NEAR(discs[0].center.y, 0.5f, 0.02f);
  EXPECT_NEAR(discs[1].center.y, -1.0f, 0.02f);
  // Both bodies rest on their floors, so height widens neither disc, and the radii differ by the
  // scales alone, 2 to 1.
  EXPECT_NEAR(discs[1].radius, 2 * discs[0].radius, 1e-3f);
}

// Pictures: a real GL 3.3 core context on SDL's offscreen driver.
class RenderPictureTest : public fixtures::EngineTest {
 protected:
  static constexpr int kWidth = 270;  // half the reference size: the interface scales by 0.5
  static constexpr int kHeight = 480;
  static constexpr Color kBackground{0.1f, 0.12f, 0.2f, 1};

  void SetUp() override {
    EngineTest::SetUp();
    // GTEST_SKIP returns from this function only, so the renderer stays null. The test body is not
    // run after a skip, but TearDown is, and so is the rest of a subclass's SetUp, which therefore
    // has to check the pointer.
    if (!Context().Ready()) GTEST_SKIP() << "no offscreen GL here: " << Context().error();
    // Contexts of different kinds live side by side in one run, and GL calls go to whichever is
    // current. The right one has to be current before the renderer is made, or its GL objects
    // could end up in the context of an earlier test.
    Context().MakeCurrent();
    renderer = std::make_unique<GlRenderer>();
  }
  void TearDown() override { renderer.reset(); }

  // A subclass overrides these two to run on another kind of context. Calling them from SetUp is
  // fine because gtest calls it after the fixture is fully built; in a constructor the base
  // versions would be used.
  virtual GlApi Api() const { return GlApi::Desktop33; }
  virtual bool Multisampled() const { return true; }
  // One context of each kind for the whole run: Mesa gives back what a context took only when
  // the process ends, so a context per test would read as leaks.
  GlOffscreenContext& Context() const {
    static GlOffscreenContext* contexts[2][2] = {};
    // One slot for each pair of API and multisampling, filled on first use. A context that could
    // not be made ready keeps its slot as well, so later tests of that kind skip without trying
    // again.
    GlOffscreenContext*& context = contexts[Api() == GlApi::Es30 ? 1 : 0][Multisampled() ? 1 : 0];
    if (context == nullptr) {
      // The last argument, 0, leaves a value that is already in the environment as it is, so
      // another asset folder can be named from outside.
      setenv("PILLSTORM_ASSET_DIR", PILLSTORM_ASSET_DIR, 0);
      context = new GlOffscreenContext(kWidth, kHeight, Api(), Multisampled() ? 4 : 0);
    }
    return *context;
  }

  // With PILLSTORM_TEST_SHOTS naming a folder, every picture drawn is also left there to look at.
  void Draw(int width = kWidth, int height = kHeight) {
    // Drawing and reading back go together, so the picture is the frame just drawn. A new one
    // replaces it on the next call: a test that compares two frames has to copy the pixels, or the
    // colours it needs, first.
    renderer->Render(engine, width, height);
    picture = Context().ReadPixels();
    if (const char* folder = std::getenv("PILLSTORM_TEST_SHOTS")) {
      const auto* test = testing::UnitTest::GetInstance()->current_test_info();
      Context().SavePng(std::string(folder) + "/" + test->name() + "-" + std::to_string(++shots) + ".png");
    }
  }
  // y from the bottom, as the interface and GL count it.
  Color Pixel(int x, int y) const {
    const auto& rgba = picture->pixels();
    // Rows are stored from the top, four bytes a pixel, hence the flip: y = 479 reads row 0, and
    // (0, 0) reads row 479, from byte 479 * 270 * 4 = 517320 on. Nothing is checked, so x must
    // stay below kWidth and y below kHeight.
    std::size_t at = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, 1};
  }
  Color PixelAt(Vector3 world) const {
    // Main() is used unchecked, so the scene needs a camera, as AddCamera makes it. The point is
    // projected for the full picture size and must land inside it, because Pixel does not check.
    Vector3 screen = Camera::Main()->WorldToScreenPoint(world, {kWidth, kHeight});
    return Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  // Channels come back in steps of 1/255, so the default lets each be off by two steps but not by
  // three. Alpha is not compared.
  static bool Near(Color a, Color b, float tolerance = 2.5f / 255) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // A sum and not an average: it runs from 0 to 3, so a threshold of 2.9 means nearly pure white.
  static float Brightness(Color c) { return c.r + c.g + c.b; }
  // Pixels in the box [x0, x1) x [y0, y1) for which `test` holds.
  template <class Test>
  int Count(int x0, int y0, int x1, int y1, Test test) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += test(Pixel(x, y)) ? 1 : 0;
    return count;
  }
  int CountOff(int x0, int y0, int x1, int y1, Color background) const {
    // Looser than Near's default, so that small rounding differences in the background are not
    // counted as something drawn.
    return Count(x0, y0, x1, y1, [&](Color c) { return !Near(c, background, 6.0f / 255); });
  }

  static GameObject& AddCamera(Scene& s, Vector3 position, Vector3 lookAt) {
    auto& object = s.CreateObject("Camera");
    object.tag = "MainCamera";
    object.transform().localPosition = position;
    // Has to follow the position, since the direction to look in depends on where the camera
    // stands.
    object.transform().LookAt(lookAt);
    object.AddComponent<Camera>().backgroundColor = kBackground;
    return object;
  }
  static GameObject& AddBody(Scene& s, MeshShape shape, Vector3 at, float scale, Color color,
                             Color glow = {0, 0, 0, 1}) {
    auto& object = s.CreateObject("Body");
    object.transform().localPosition = at;
    object.transform().localScale = Vector3(scale);
    // Each body gets a material of its own, so a test can change the look of one without touching
    // the others.
    auto material = std::make_shared<Material>(color);
    material->SetColor(Material::kEmissionColor, glow);
    object.AddComponent<MeshRenderer>(shape, material);
    return object;
  }
  static GameObject& AddCanvas(Scene& s, int order = 0) {
    auto& object = s.CreateObject("Canvas");
    object.AddComponent<Canvas>().sortingOrder = order;
    return object;
  }
  // The anchor names a point of the parent and also the matching point of the element, from which
  // the position is counted. Units are reference pixels, two to a drawn one: anchor (0, 1),
  // position (20, -20) and size (200, 40) cover x 10-110 and y 450-470 of the picture.
  static GameObject& AddPlaced(GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& object = parent.CreateChild("Element");
    object.AddComponent<UiRect>().Anchor(anchor, position, size);
    return object;
  }
  // Works for graphics with a color member; the default keeps calls for plain images short.
  template <class T = Image>
  static T& AddImage(GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size, Color color) {
    auto& image = AddPlaced(parent, anchor, position, size).AddComponent<T>();
    image.color = color;
    return image;
  }
  static TextLabel& AddLabel(GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size, std::string text,
                             float fontSize) {
    auto& label = AddPlaced(parent, anchor, position, size).AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    return label;
  }

  // Shared with the fixture for the other API, so that both are held to the same expectations.
  void DrawAndCheckKnownScene();
  static void BuildEveryProgram();

  std::unique_ptr<GlRenderer> renderer;
  std::shared_ptr<Texture> picture;
  int shots = 0;
};

constexpr Color kGreen{0.1f, 0.85f, 0.2f, 1};

// Leaves kGreen a margin of 0.15 on each channel for blending and rounding. The background differs
// from kGreen in green alone, 0.12 against 0.85, so that channel is what tells them apart.
bool IsGreen(Color c) { return c.g > 0.7f && c.r < 0.25f && c.b < 0.35f; }
bool IsWhite(Color c) { return c.r > 0.85f && c.g > 0.85f && c.b > 0.85f; }
// The background adds up to 0.42 and so does not count as dark, which lets the count of dark
// pixels stand for the outline of a label.
bool IsDark(Color c) { return c.r + c.g + c.b < 0.25f; }

// A camera, a red box in the middle, a green corner, a half-filled bar and a label.
void RenderPictureTest::DrawAndCheckKnownScene() {
  LoadScene([](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    AddBody(s, MeshShape::Box, {0, 0, 0}, 1.5f, {0.9f, 0.12f, 0.1f, 1}, {0.35f, 0.02f, 0.02f, 1});
    auto& canvas = AddCanvas(s);
    AddImage<FilledImage>(canvas, {0, 0}, {0, 0}, {100, 100}, kGreen);
    AddImage<FilledImage>(canvas, {0, 1}, {20, -20}, {200, 40}, kGreen).SetFillAmount(0.5f);
    AddLabel(canvas, {0.5f, 0}, {0, 200}, {400, 80}, "PILLS", 64);
  });
  Draw();
  const Color centre = Pixel(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.5f);
  // Ratios instead of an exact colour: the light decides how bright the face is, but red has to
  // dominate in any case.
  EXPECT_GT(centre.r, 2.5f * centre.g);
  EXPECT_GT(centre.r, 2.5f * centre.b);
  // The image's 100 units are 50 pixels at half scale, so (5, 5) and (45, 45) lie inside it and
  // (60, 30) does not.
  EXPECT_TRUE(IsGreen(Pixel(5, 5)));
  EXPECT_TRUE(IsGreen(Pixel(45, 45)));
  EXPECT_TRUE(Near(Pixel(kWidth / 2, 400), kBackground));
  EXPECT_TRUE(Near(Pixel(60, 30), kBackground));  // just right of the corner image
  // The half-filled bar: 100 x 20 pixels from (10, 450), green up to x = 60.
  EXPECT_TRUE(IsGreen(Pixel(15, 460)));
  EXPECT_TRUE(IsGreen(Pixel(55, 460)));
  EXPECT_TRUE(Near(Pixel(65, 460), kBackground));
  EXPECT_TRUE(Near(Pixel(105, 460), kBackground));
  // The label's bottom edge sits 100 pixels up; it spans x 35-235, y 100-140: white glyphs with
  // a dark outline, and nothing of them below.
  EXPECT_GT(Count(35, 100, 235, 140, IsWhite), 100);
  EXPECT_GT(Count(35, 100, 235, 140, IsDark), 30);
  EXPECT_EQ(Count(35, 60, 235, 100, IsWhite), 0);
  // Every program built: a shader that fails to build is logged.
  for (const auto& line : Log::Texts()) EXPECT_EQ(line.find("shader"), std::string::npos) << line;
}

// A pass builds a program for a set of features only when a draw first needs it, so a set that
// does not compile would only show in the game; each is built here.
void RenderPictureTest::BuildEveryProgram() {
  using Programs = GlShaderVariants (*)();
  for (Programs programs : {&GlScenePass::Shaders, &GlUiPass::Shaders}) {
    GlShaderVariants variants = programs();
    // Get builds the program if it is not there yet, so the loop reaches combinations of features
    // that no scene in these tests asks for. The key in the message tells which one failed.
    for (unsigned key = 0; key < variants.Count(); ++key) EXPECT_TRUE(variants.Get(key).Valid()) << "key " << key;
  }
  for (const auto& line : Log::Texts()) EXPECT_EQ(line.find("shader"), std::string::npos) << line;
}

TEST_F(RenderPictureTest, KnownSceneLandsWhereItShould) { DrawAndCheckKnownScene(); }

TEST_F(RenderPictureTest, EveryProgramBuilds) { BuildEveryProgram(); }

// A frame with time to spare builds one program, the first of those asked for that is not
// built yet; a draw then gets that very program.
TEST_F(RenderPictureTest, ProgramsAreBuiltAheadOneAtATimeAndOnce) {
  GlShaderVariants variants = GlUiPass::Shaders();
  // The first call builds 1; the next finds 1 built and takes 0; the third takes 6; the fourth has
  // nothing left and returns no key. The order of the list is the order of need, not of the
  // numbers.
  const std::vector<unsigned> keys{1, 0, 6};
  EXPECT_EQ(variants.BuildAhead(keys), 1u);
  EXPECT_TRUE(variants.Built(1));
  EXPECT_FALSE(variants.Built(0));
  const GlShader* first = &variants.Get(1);
  EXPECT_EQ(variants.BuildAhead(keys), 0u);
  EXPECT_EQ(variants.BuildAhead(keys), 6u);
  EXPECT_EQ(variants.BuildAhead(keys), std::nullopt);
  // Two more programs were built since the address was taken: adding programs must neither move
  // nor rebuild one that a caller already holds.
  EXPECT_EQ(&variants.Get(1), first);
  EXPECT_TRUE(variants.Get(6).Valid());
}

// A hidden screen's parts are found and their programs built before it shows, one a call; the
// world is searched again once it has grown.
TEST_F(RenderPictureTest, HiddenScreensHaveTheirProgramsBuiltAhead) {
  // The caches are declared before the pass that is handed them, so they are destroyed after it.
  GlTextureCache textures;
  GlTextCache text;
  GlUiPass ui(textures, text);
  LoadScene([](Scene& s) {
    auto& canvas = AddCanvas(s);
    auto& countdown = AddImage<FilledImage>(canvas, {0, 0}, {0, 0}, {100, 100}, kGreen);
    countdown.cornerRadius = 10;
    countdown.fillMethod = FillMethod::Radial360;
    canvas.SetActive(false);
  });
  // The one hidden image needs one program: the first call builds it and says so, the second finds
  // nothing left to do.
  EXPECT_TRUE(ui.BuildAhead(engine.world()));
  EXPECT_FALSE(ui.BuildAhead(engine.world()));
  // The label is added after the search has come up empty, so its program can be found only if the
  // growth of the world sets off another search.
  AddLabel(AddCanvas(scene()), {0, 0}, {0, 0}, {100, 40}, "late", 20);
  EXPECT_TRUE(ui.BuildAhead(engine.world()));
  EXPECT_FALSE(ui.BuildAhead(engine.world()));
}

// Building ahead (with its draws that cover no pixel) leaves the picture as it was, and ends.
TEST_F(RenderPictureTest, BuildingProgramsAheadLeavesThePictureAlone) {
  DrawAndCheckKnownScene();
  const std::vector<uint8_t> before = picture->pixels();
  int built = 0;
  while (renderer->BuildAhead(engine.world())) ASSERT_LT(++built, 100);
  // Had nothing been built, the comparison below would prove nothing. The limit of 100 in the loop
  // turns a BuildAhead that never finishes into a failure instead of a hang.
  EXPECT_GT(built, 0);
  // The buffer is read again without rendering, so a pixel touched while programs were being built
  // would show up here.
  EXPECT_EQ(Context().ReadPixels()->pixels(), before);
}

// The same sources and calls on the phone's API.
class RenderPhonePictureTest : public RenderPictureTest {
  GlApi Api() const override { return GlApi::Es30; }
};

TEST_F(RenderPhonePictureTest, KnownSceneLandsWhereItShouldOnGles3) {
  // Without this check a desktop context handed out in place of a GLES one would let the test pass
  // without trying the phone's API at all.
  ASSERT_FALSE(epoxy_is_desktop_gl());
  DrawAndCheckKnownScene();
}

TEST_F(RenderPhonePictureTest, EveryProgramBuildsOnGles3) {
  ASSERT_FALSE(epoxy_is_desktop_gl());
  BuildEveryProgram();
}

TEST_F(RenderPictureTest, WithoutACameraOnlyTheInterfaceIsDrawnOnBlack) {
  LoadScene([](Scene& s) {
    // Large enough to surround the origin, so any drawing of the scene would be likely to fill the
    // view. The black expected below also shows that the background colour belongs to the camera
    // and goes with it.
    AddBody(s, MeshShape::Box, {0, 0, 0}, 100, {1, 1, 1, 1});
    AddImage(AddCanvas(s), {0, 0}, {0, 0}, {100, 100}, kGreen);
  });
  Draw();
  EXPECT_TRUE(IsGreen(Pixel(10, 10)));
  EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), {0, 0, 0, 1}));
}

TEST_F(RenderPictureTest, FillMethodsCoverTheirShare) {
  struct Case {
    FillMethod method;
    float amount;
    Vector2 filled;  // fractions of the image: a point that must be green
    Vector2 empty;   // and one that must not
  };
  // A quarter of the radial fill covers the top right quadrant, so the two rows at 0.25 probe its
  // neighbours on either side. At 0.75 the top left quadrant alone is still empty, which fixes the
  // direction of the sweep.
  const Case cases[] = {
      {FillMethod::Horizontal, 0.5f, {0.4f, 0.5f}, {0.6f, 0.5f}},
      {FillMethod::Vertical, 0.25f, {0.5f, 0.2f}, {0.5f, 0.3f}},
      {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f}},  // clockwise from the top
      {FillMethod::Radial360, 0.25f, {0.75f, 0.75f}, {0.75f, 0.25f}},
      {FillMethod::Radial360, 0.75f, {0.25f, 0.25f}, {0.25f, 0.75f}},
      {FillMethod::Horizontal, 0.0f, {0.5f, 0.5f}, {0.02f, 0.5f}},
      {FillMethod::Vertical, 1.0f, {0.5f, 0.98f}, {0.5f, 1.1f}},
  };
  FilledImage* image = nullptr;
  LoadScene([&](Scene& s) { image = &AddImage<FilledImage>(AddCanvas(s), {0.5f, 0.5f}, {0, 0}, {200, 200}, kGreen); });
  // The image covers pixels 85-185 across and 190-290 up.
  auto at = [](Vector2 fraction) { return Vector2(85, 190) + fraction * 100.0f; };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " at " + std::to_string(c.amount));
    image->fillMethod = c.method;
    image->SetFillAmount(c.amount);
    Draw();
    // Vertical at 0.25, for example: the filled point (0.5, 0.2) is pixel (135, 210) and the empty
    // one (0.5, 0.3) is (135, 220), on either side of the fill's edge at 190 + 25 = 215.
    const Vector2 filled = at(c.filled);
    const Vector2 empty = at(c.empty);
    // At amount 0 no point is filled, so that row's first point is a placeholder and is not looked
    // at.
    if (c.amount > 0) {
      EXPECT_TRUE(IsGreen(Pixel(static_cast<int>(filled.x), static_cast<int>(filled.y))));
    }
    EXPECT_FALSE(IsGreen(Pixel(static_cast<int>(empty.x), static_cast<int>(empty.y))));
  }
}

TEST_F(RenderPictureTest, RoundedCornersLeaveTheCornersClear) {
  Image* image = nullptr;
  LoadScene([&](Scene& s) { image = &AddImage(AddCanvas(s), {0.5f, 0.5f}, {0, 0}, {200, 200}, kGreen); });
  for (float radius : {0.0f, 100.0f}) {
    image->cornerRadius = radius;
    Draw();
    EXPECT_TRUE(IsGreen(Pixel(135, 240)));
    // A radius of 100 units is half the image's side, which makes it a circle of 50 pixels round
    // (135, 240). The point (88, 193) is 47 pixels off on both axes, about 66 in all, and falls
    // outside; (88, 240) is 47 away and stays inside.
    EXPECT_EQ(IsGreen(Pixel(88, 193)), radius == 0) << "radius " << radius;
    EXPECT_TRUE(IsGreen(Pixel(88, 240)));  // the middle of an edge stays
  }
}

TEST_F(RenderPictureTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  Canvas* first = nullptr;
  Canvas* second = nullptr;
  LoadScene([&](Scene& s) {
    auto& a = AddCanvas(s);
    AddImage(a, {0.5f, 0.5f}, {0, 0}, {300, 300}, {1, 0, 0, 1});
    first = a.GetComponent<Canvas>();
    auto& b = AddCanvas(s);
    AddImage(b, {0.5f, 0.5f}, {0, 0}, {300, 300}, {0, 0, 1, 1});
    second = b.GetComponent<Canvas>();
  });
  struct Case {
    int firstOrder;
    int secondOrder;
    Color expected;
  };
  // The first and last rows put the canvas that was created first on top, which creation order
  // alone would not do. The last one also shows that negative orders compare as signed numbers: -3
  // is above -5.
  for (const Case& c : {Case{1, 0, {1, 0, 0, 1}}, Case{0, 1, {0, 0, 1, 1}}, Case{-3, -5, {1, 0, 0, 1}}}) {
    first->sortingOrder = c.firstOrder;
    second->sortingOrder = c.secondOrder;
    Draw();
    EXPECT_TRUE(Near(Pixel(135, 240), c.expected)) << c.firstOrder << " over " << c.secondOrder;
  }
}

TEST_F(RenderPictureTest, ADisabledButtonTintsItsImageAndItsCaption) {
  LoadScene([](Scene& s) {
    auto& canvas = AddCanvas(s);
    Image& image = AddImage(canvas, {0.5f, 0.5f}, {0, 0}, {300, 200}, {1, 1, 1, 1});
    image.gameObject().AddComponent<Button>().interactable = false;
    auto& caption = image.gameObject().CreateChild("Caption");
    caption.AddComponent<UiRect>().Stretch();
    caption.AddComponent<TextLabel>().text = "GO";
    caption.GetComponent<TextLabel>()->fontSize = 120;
    // Without an outline, no dark edge is mixed into the glyphs, whose brightest pixel is measured
    // below.
    caption.GetComponent<TextLabel>()->outlineWidth = 0;
  });
  Draw();
  // White at 60 % over black: 0.36; the caption, tinted the same, lands at about 0.5.
  const Color plate = Pixel(70, 200);
  EXPECT_NEAR(plate.r, 0.36f, 0.03f);
  // Taking the brightest pixel picks one that a glyph covers completely; the blended pixels along
  // its edges are darker.
  int brightest = 0;
  for (int y = 190; y < 290; ++y)
    for (int x = 70; x < 200; ++x) brightest = std::max(brightest, static_cast<int>(Pixel(x, y).g * 255));
  // The caption is blended over the plate and not over black: its own 0.6 at an opacity of 0.6 on
  // top of 0.36 gives 0.144 + 0.36 = 0.504.
  EXPECT_NEAR(brightest / 255.0f, 0.36f * 0.4f + 0.6f * 0.6f, 0.04f);
}

TEST_F(RenderPictureTest, EmissionGlowsThroughItsMap) {
  struct Case {
    const char* name;
    Color glow;
    std::shared_ptr<Texture> map;
    bool glows;
  };
  const Case cases[] = {
      {"no emission", {0, 0, 0, 1}, nullptr, false},
      {"emission, no map", {0.8f, 0.6f, 0, 1}, nullptr, true},
      {"emission through a white map", {0.8f, 0.6f, 0, 1}, Texture::Solid({1, 1, 1, 1}), true},
      {"emission through a black map", {0.8f, 0.6f, 0, 1}, Texture::Solid({0, 0, 0, 1}), false},
  };
  Material* material = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    material =
        AddBody(s, MeshShape::Sphere, {0, 0, 0}, 2, {0.3f, 0.3f, 0.3f, 1}).GetComponent<MeshRenderer>()->material.get();
  });
  material->SetColor(Material::kEmissionColor, {0, 0, 0, 1});
  Draw();
  // The sphere without any glow is the reference: comparing with it takes the effect of the light
  // out of the checks below.
  const Color plain = Pixel(kWidth / 2, kHeight / 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    material->SetColor(Material::kEmissionColor, c.glow);
    // Set in each round, also to null, so that the map of the case before does not carry over.
    material->SetTexture(Material::kEmissionMap, c.map);
    Draw();
    const Color lit = Pixel(kWidth / 2, kHeight / 2);
    if (c.glows) {
      EXPECT_GT(lit.r - plain.r, 0.5f);
      EXPECT_GT(lit.g - plain.g, 0.35f);
      // The glow has no blue, so that channel has to stay as it was; a change would mean that the
      // whole colour was scaled instead of the glow being added.
      EXPECT_NEAR(lit.b, plain.b, 0.02f);
    } else {
      EXPECT_TRUE(Near(lit, plain));
    }
  }
}

TEST_F(RenderPictureTest, ShadowDarkensTheFloorUnderABodyAndOnlyThere) {
  MeshRenderer* body = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 6, 6}, {0, 0, 0});
    auto& floor = AddBody(s, MeshShape::Plane, {0, 0, 0}, 1, {0.7f, 0.7f, 0.75f, 1});
    floor.GetComponent<MeshRenderer>()->receiveShadows = true;
    floor.GetComponent<MeshRenderer>()->castShadow = false;
    // Seen from (0, 6, 6), the line to the origin passes about 1.06 units from this centre,
    // outside the radius of 0.5, so the floor right under the ball stays in view.
    body = AddBody(s, MeshShape::Sphere, {0, 1.5f, 0}, 1, {1, 1, 1, 1}).GetComponent<MeshRenderer>();
  });
  // The same scene without the shadow comes first as the reference. The ball is in both pictures,
  // so a difference on the floor can come from its shadow alone.
  body->castShadow = false;
  Draw();
  const Color under = PixelAt({0, 0, 0});
  const Color aside = PixelAt({2.5f, 0, 0});
  body->castShadow = true;
  Draw();
  EXPECT_LT(Brightness(PixelAt({0, 0, 0})), Brightness(under) - 0.3f);
  EXPECT_TRUE(Near(PixelAt({2.5f, 0, 0}), aside));
  // Soft: half way out the disc is lighter than at its middle.
  EXPECT_GT(Brightness(PixelAt({0.4f, 0, 0})), Brightness(PixelAt({0, 0, 0})) + 0.05f);
}

TEST_F(RenderPictureTest, TrailGlowsAlongThePathAndFadesAway) {
  TrailRenderer* trail = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    trail = &s.CreateObject("Tablet").AddComponent<TrailRenderer>();
    trail->SetColor({0.2f, 1, 0.4f, 1});
    trail->time = 0.5f;
    trail->width = 0.3f;
    trail->transform().localPosition = {-2, 0, 0};
  });
  for (int i = 0; i <= 20; ++i) {
    trail->transform().localPosition = {-2 + 0.2f * static_cast<float>(i), 0, 0};
    // A frame runs after each move, because the trail takes its points from where the object is as
    // frames pass; moving it 21 times before one frame would leave it a single place to record.
    engine.RunFrame(kFrame);
  }
  Draw();
  const Color middle = PixelAt({0.5f, 0, 0});
  EXPECT_GT(middle.g, kBackground.g + 0.3f);
  EXPECT_GT(middle.g, middle.r);
  EXPECT_TRUE(Near(PixelAt({0.5f, 1, 0}), kBackground));  // a narrow ribbon, not a sheet
  // Older points are fainter: nearer the tail, less light.
  EXPECT_GT(Brightness(PixelAt({1.5f, 0, 0})), Brightness(PixelAt({-0.5f, 0, 0})));
  // These frames together have to last longer than the trail's 0.5 seconds, so that its last
  // points run out as well.
  Frames(40);
  Draw();
  EXPECT_TRUE(Near(PixelAt({0.5f, 0, 0}), kBackground));
}

TEST_F(RenderPictureTest, SparksLightUpAndAreGoneWhenTheirTimeIsUp) {
  LoadScene([](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    s.CreateObject("Burst").AddComponent<ParticleBurst>();
  });
  // A particle starts with alpha 0, so a picture taken right after loading would show nothing yet.
  Frames(4);
  Draw();
  const int lit = Count(60, 160, 210, 320, [](Color c) { return Brightness(c) > Brightness(kBackground) + 0.3f; });
  EXPECT_GT(lit, 40);
  // The cast cuts off a part of a frame, so at least one of the two added frames makes up for it:
  // 35.7 frames become 35, then 37.
  Frames(static_cast<int>(ParticleBurst::kMaxLifetime / kFrame) + 2);
  Draw();
  EXPECT_EQ(CountOff(0, 0, kWidth, kHeight, kBackground), 0);
}

TEST_F(RenderPictureTest, WorldLabelsFaceTheCameraAndHideBehindTheScene) {
  GameObject* wall = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    auto& tag = s.CreateObject("Life");
    tag.transform().SetEulerAngles({0, 90, 0});  // edge-on, were it not turned to the camera
    tag.AddComponent<Canvas>().mode = CanvasMode::WorldSpace;
    auto& label = tag.AddComponent<TextLabel>();
    label.text = "8";
    label.fontSize = 100;  // one world unit tall at 0.01 units per pixel
    // Stands between the camera and the label. Its front face is 2.5 units from the camera and the
    // label 6, so it looks 2.4 times as large as a label of the same size and covers it
    // completely, provided labels are tested against the scene's depth.
    wall = &AddBody(s, MeshShape::Box, {0, 0, 3}, 1, {0.1f, 0.2f, 0.9f, 1});
  });
  wall->SetActive(false);
  Draw();
  EXPECT_GT(Count(95, 190, 175, 290, IsWhite), 150);
  wall->SetActive(true);
  Draw();
  EXPECT_EQ(Count(95, 190, 175, 290, IsWhite), 0);
}

TEST_F(RenderPictureTest, TextFollowsTheScreenScale) {
  LoadScene([](Scene& s) { AddLabel(AddCanvas(s), {0.5f, 0.5f}, {0, 0}, {500, 200}, "Hi", 100); });
  auto inkHeight = [&](int width, int height) {
    Draw(width, height);
    // When no row holds ink these starting values give -1 - 480 + 1 = -480, so an empty picture
    // fails the check on the full height below and is not taken for a small one.
    int top = -1;
    int bottom = height;
    for (int y = 0; y < height; ++y)
      if (Count(0, y, width, y + 1, IsWhite) > 0) {
        top = y;
        bottom = std::min(bottom, y);
      }
    return top - bottom + 1;
  };
  const int full = inkHeight(kWidth, kHeight);
  const int half = inkHeight(kWidth / 2, kHeight / 2);
  EXPECT_GT(full, 25);
  // Heights are counted in whole rows, so rounding alone keeps the ratio from being exactly 2.
  EXPECT_NEAR(static_cast<float>(full) / static_cast<float>(half), 2.0f, 0.25f);
}

// Top-left red, top-right green, bottom-left blue, bottom-right white.
std::shared_ptr<Texture> Quadrants() {
  return std::make_shared<Texture>(
      2, 2, std::vector<uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

TEST_F(RenderPictureTest, PicturesShowTheRightWayUpOnImagesRawImagesAndMeshes) {
  GameObject* box = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    box = &AddBody(s, MeshShape::Box, {0, 0, 0}, 2.5f, {1, 1, 1, 1}, {1, 1, 1, 1});
    box->GetComponent<MeshRenderer>()->material->SetMainTexture(Quadrants());
    // The same picture is used as the glow, so that each quarter of the box reaches its full
    // colour however the light falls on the face.
    box->GetComponent<MeshRenderer>()->material->SetTexture(Material::kEmissionMap, Quadrants());
    auto& canvas = AddCanvas(s);
    AddImage(canvas, {0, 1}, {0, 0}, {200, 200}, {1, 1, 1, 1}).texture = Quadrants();
    AddImage<RawImage>(canvas, {1, 1}, {0, 0}, {200, 200}, {1, 1, 1, 1}).texture = Quadrants();
  });
  Draw();
  struct Case {
    const char* where;
    Vector2 at;  // the top-left quarter's middle, in pixels from the bottom-left corner
    float step;  // from one quarter's middle to the next
  };
  // The box's front face shows 218 pixels wide round the middle of the picture.
  const Case cases[] = {{"image", {25, 455}, 50}, {"raw image", {195, 455}, 50}, {"box", {81, 294}, 109}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    auto colour = [&](float right, float down) {
      return Pixel(static_cast<int>(c.at.x + right * c.step), static_cast<int>(c.at.y - down * c.step));
    };
    const Color topLeft = colour(0, 0), topRight = colour(1, 0), bottomLeft = colour(0, 1), bottomRight = colour(1, 1);
    EXPECT_GT(topLeft.r, 0.8f);
    EXPECT_LT(topLeft.g, 0.3f);
    EXPECT_GT(topRight.g, 0.8f);
    EXPECT_LT(topRight.r, 0.3f);
    EXPECT_GT(bottomLeft.b, 0.8f);
    EXPECT_LT(bottomLeft.r, 0.3f);
    EXPECT_GT(Brightness(bottomRight), 2.4f);
  }
}

// Materials of different features draw with different programs, each holding its own copy of
// the camera and light: after the camera moves, every one of them must draw from where it is now.
TEST_F(RenderPictureTest, EveryProgramDrawsFromTheCamerasPlaceOfThisFrame) {
  GameObject* camera = nullptr;
  LoadScene([&](Scene& s) {
    camera = &AddCamera(s, {0, 0, 6}, {0, 0, 0});
    AddBody(s, MeshShape::Box, {-1, 0, 0}, 1, {1, 1, 1, 1}).GetComponent<MeshRenderer>()->material->SetMainTexture(
        Quadrants());
    AddBody(s, MeshShape::Sphere, {1, 0, 0}, 1, {0.2f, 0.5f, 0.9f, 1}, {0.3f, 0.1f, 0, 1});
    // Half transparent, next to a textured box and a glowing ball, so that the scene mixes
    // materials with different features.
    AddBody(s, MeshShape::Sphere, {0, 1.2f, 0}, 1, {0.9f, 0.8f, 0.1f, 0.5f});
  });
  Draw();
  camera->transform().localPosition = {2, 1.5f, 5};
  camera->transform().LookAt({0, 0, 0});
  Draw();
  const std::vector<uint8_t> moved = picture->pixels();
  // A fresh renderer has never seen the old camera, so its picture is the right one to compare
  // with. The same picture from the renderer that drew both frames shows that nothing of the first
  // frame was left behind.
  renderer = std::make_unique<GlRenderer>();
  Draw();
  // Guards the comparison below: two empty pictures would be equal too.
  EXPECT_GT(CountOff(0, 0, kWidth, kHeight, kBackground), 5000);
  EXPECT_TRUE(moved == picture->pixels()) << "a program drew with the camera of the frame before";
}

TEST_F(RenderPictureTest, PreservedAspectLeavesBandsBesideAWidePicture) {
  Image* image = nullptr;
  LoadScene([&](Scene& s) {
    image = &AddImage(AddCanvas(s), {0.5f, 0.5f}, {0, 0}, {200, 200}, {1, 1, 1, 1});
    image->texture = std::make_shared<Texture>(2, 1, std::vector<uint8_t>(8, 255));
  });
  // The image covers y 190-290. Kept at two to one, the picture is 100 by 50 pixels and covers y
  // 215-265, so y = 200 lies in the clear band below it while 220 and 240 are inside; stretched,
  // it covers all three.
  for (bool preserve : {false, true}) {
    image->preserveAspect = preserve;
    Draw();
    EXPECT_GT(Brightness(Pixel(135, 240)), 2.9f);
    // The picture is twice as wide as tall: kept so, it fills the middle half of the square.
    EXPECT_EQ(Brightness(Pixel(135, 200)) > 2.9f, !preserve) << preserve;
    EXPECT_GT(Brightness(Pixel(135, 220)), 2.9f);
  }
}

TEST_F(RenderPictureTest, LabelsAlignInsideTheirRectAndWearTheirOutlineColour) {
  TextLabel* label = nullptr;
  LoadScene([&](Scene& s) {
    label = &AddLabel(AddCanvas(s), {0.5f, 0.5f}, {0, 0}, {480, 120}, "ab", 80);
    label->outlineColor = {1, 0, 0, 1};
    label->outlineWidth = 4;
  });
  // The label spans pixels 15-255 across.
  auto inkSpan = [&] {
    // The starting values are crossed on purpose: with no ink in any column, first stays at 270
    // and last at -1, which the ASSERT_LT below catches. The brightness test lets the red outline
    // count as ink as well, so the span includes it.
    int first = kWidth;
    int last = -1;
    for (int x = 0; x < kWidth; ++x)
      if (Count(x, 210, x + 1, 270, [](Color c) { return Brightness(c) > 0.5f; }) > 0) {
        first = std::min(first, x);
        last = x;
      }
    return std::pair{first, last};
  };
  struct Case {
    TextAlignment alignment;
    float left;  // where the ink may start and end, in pixels; negative: anywhere
    float right;
  };
  const Case cases[] = {
      {TextAlignment::Left, 15, -1}, {TextAlignment::Center, -1, -1}, {TextAlignment::Right, -1, 255}};
  for (const Case& c : cases) {
    label->alignment = c.alignment;
    Draw();
    auto [first, last] = inkSpan();
    SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
    ASSERT_LT(first, last);
    if (c.left >= 0) {
      EXPECT_NEAR(first, c.left, 4);
    }
    if (c.right >= 0) {
      EXPECT_NEAR(last, c.right, 4);
    }
    if (c.alignment == TextAlignment::Center) {
      EXPECT_NEAR((first + last) * 0.5f, 135, 3);
    }
    EXPECT_GT(Count(15, 210, 255, 270, [](Color pixel) { return pixel.r > 0.8f && pixel.g < 0.2f; }), 40);
    EXPECT_GT(Count(15, 210, 255, 270, IsWhite), 40);
  }
}

TEST_F(RenderPictureTest, WorldBarsFillFromTheirLeftFacingTheCamera) {
  LoadScene([](Scene& s) {
    AddCamera(s, {0, 0, 6}, {0, 0, 0});
    auto& bar = s.CreateObject("Bar");
    bar.transform().SetEulerAngles({0, 60, 0});
    bar.AddComponent<Canvas>().mode = CanvasMode::WorldSpace;
    bar.AddComponent<UiRect>().sizeDelta = {200, 50};  // 2 x 0.5 units
    auto& fill = bar.AddComponent<FilledImage>();
    fill.color = kGreen;
    fill.SetFillAmount(0.5f);
  });
  Draw();
  // The bar covers x from -1 to 1 and y from -0.25 to 0.25, and half of it is filled, x from -1 to
  // 0. The points are those of a bar facing the camera: its own turn of 60 degrees must not narrow
  // or mirror it.
  EXPECT_TRUE(IsGreen(PixelAt({-0.5f, 0, 0})));
  EXPECT_TRUE(Near(PixelAt({0.5f, 0, 0}), kBackground));
  EXPECT_TRUE(Near(PixelAt({-0.5f, 0.4f, 0}), kBackground));
}

// Takes from the picture tests their current GL context; the caches are made by hand in each test.
// Textures are read back with glGetTexImage, which desktop GL has and GLES does not, so these
// tests need the desktop context.
class RenderCacheTest : public RenderPictureTest {};

// The still scenery is kept on a window without multisampling, as the low quality makes it.
class RenderKeptSceneryTest : public RenderPictureTest {
 protected:
  bool Multisampled() const override { return false; }
  // Every frame drawn whole, so that each one shows whether it started from the kept scenery.
  void SetUp() override {
    RenderPictureTest::SetUp();
    // The base may have skipped the test and left the renderer null, yet control still comes back
    // here.
    if (renderer) renderer->DrawChangesOnly(false);
  }

  GameObject& AddStillFloor(Scene& s) {
    auto& floor = AddBody(s, MeshShape::Plane, {0, 0, 0}, 1, {0.3f, 0.5f, 0.4f, 1});
    floor.GetComponent<MeshRenderer>()->staticScenery = true;
    return floor;
  }
};

// Frames drawn from the kept still scenery look exactly like frames drawn whole, whatever changed.
TEST_F(RenderKeptSceneryTest, KeptSceneryShowsEveryChangeLikeAWholeDraw) {
  GameObject* camera = nullptr;
  GameObject* sun = nullptr;
  GameObject* floor = nullptr;
  GameObject* wall = nullptr;
  GameObject* ball = nullptr;
  LoadScene([&](Scene& s) {
    camera = &AddCamera(s, {0, 6, 7}, {0, 0, 0});
    sun = &s.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    floor = &AddStillFloor(s);
    wall = &AddBody(s, MeshShape::Box, {0, 0.5f, 1.5f}, 1, {0.2f, 0.3f, 0.9f, 1});
    wall->GetComponent<MeshRenderer>()->staticScenery = true;
    // Half behind the wall: only a kept depth hides that half.
    ball = &AddBody(s, MeshShape::Sphere, {0.6f, 0.5f, 0.5f}, 1, {0.9f, 0.2f, 0.1f, 1});
  });
  GlRenderer whole;  // the same scene drawn without keeping anything
  whole.DrawChangesOnly(false);
  auto drawWhole = [&] {
    // With the marks taken off, this renderer has no still scenery to keep and draws everything.
    // They have to go back on afterwards, or the renderer under test would find nothing to keep in
    // its next frames.
    for (GameObject* still : {floor, wall}) still->GetComponent<MeshRenderer>()->staticScenery = false;
    whole.Render(engine, kWidth, kHeight);
    for (GameObject* still : {floor, wall}) still->GetComponent<MeshRenderer>()->staticScenery = true;
    return Context().ReadPixels();
  };
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes add up, as none is undone: each is checked on top of those before it. Moving the
  // ball leaves the kept scenery usable, while the later ones change what the still parts look
  // like and must bring about a new copy.
  const Change changes[] = {
      {"nothing", [] {}},
      {"the ball moves", [&] { ball->transform().localPosition = {-0.8f, 0.5f, 0.3f}; }},
      {"the wall is painted", [&] { wall->GetComponent<MeshRenderer>()->InstanceMaterial().SetColor({0.9f, 0.9f, 0.2f, 1}); }},
      {"the floor moves", [&] { floor->transform().localPosition = {0, -0.3f, 0}; }},
      {"the camera moves", [&] { camera->transform().localPosition = {1, 5, 7}; camera->transform().LookAt({0, 0, 0}); }},
      {"the sun turns", [&] { sun->transform().SetEulerAngles({30, 60, 0}); }},
      {"the sun dims", [&] { sun->GetComponent<Light>()->intensity = 0.4f; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply();
    Draw();  // a changed still scenery is drawn whole once, then kept
    Draw();
    // Without this check the comparison would also pass for a renderer that drew every frame whole
    // and kept nothing.
    EXPECT_TRUE(renderer->DrewFromKeptScenery());
    const std::shared_ptr<Texture> expected = drawWhole();
    EXPECT_FALSE(whole.DrewFromKeptScenery());
    int differing = 0;
    // Bytes are compared one by one with no tolerance: a kept frame has to match exactly,
    // including along the edge where the wall's depth hides the ball.
    for (std::size_t i = 0; i < expected->pixels().size(); ++i)
      differing += expected->pixels()[i] != picture->pixels()[i] ? 1 : 0;
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(RenderKeptSceneryTest, SceneryThatChangesEveryFrameIsNotKept) {
  GameObject* floor = nullptr;
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 6, 7}, {0, 0, 0});
    floor = &AddStillFloor(s);
  });
  for (int frame = 0; frame < 4; ++frame) {
    floor->transform().localPosition = {0.1f * static_cast<float>(frame), 0, 0};
    Draw();
    EXPECT_FALSE(renderer->DrewFromKeptScenery()) << "frame " << frame;
  }
  // The floor has stood still since the draw before, so this one can start from what that draw
  // kept.
  Draw();
  EXPECT_TRUE(renderer->DrewFromKeptScenery());
}

// A copy would lose the smooth edges of a multisampled window: there, everything is drawn.
TEST_F(RenderPictureTest, NothingIsKeptOnAMultisampledWindow) {
  LoadScene([&](Scene& s) {
    AddCamera(s, {0, 6, 7}, {0, 0, 0});
    AddBody(s, MeshShape::Plane, {0, 0, 0}, 1, {0.3f, 0.5f, 0.4f, 1}).GetComponent<MeshRenderer>()->staticScenery =
        true;
  });
  // The same kind of scene starts from kept scenery on its second draw where there is no
  // multisampling, so three draws would show it if anything were kept here.
  for (int frame = 0; frame < 3; ++frame) {
    Draw();
    EXPECT_FALSE(renderer->DrewFromKeptScenery()) << "frame " << frame;
  }
}

TEST_F(RenderCacheTest, TexturesUploadOnceAgainOnANewVersionAndGoWithTheTexture) {
  GlTextureCache cache;
  auto texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  auto readBack = [](GLuint name) {
    // Room for exactly one RGBA pixel: a texture larger than 1 x 1 would be written past the end
    // of the buffer.
    std::vector<uint8_t> rgba(4);
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
  };
  const GLuint name = cache.Bind(texture, 0, false);
  EXPECT_EQ(cache.Bind(texture, 0, false), name);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(readBack(name), (std::vector<uint8_t>{255, 0, 0, 255}));
  texture->SetPixels({0, 0, 255, 255});
  EXPECT_EQ(readBack(name), (std::vector<uint8_t>{255, 0, 0, 255}));  // lazily: not before it is drawn
  // The new pixels go into the GL texture that is already there, so its name stays the same.
  EXPECT_EQ(cache.Bind(texture, 0, false), name);
  EXPECT_EQ(readBack(name), (std::vector<uint8_t>{0, 0, 255, 255}));
  // No texture is answered with a white one, so a draw without a picture can multiply by it and
  // keep its colour. It does not count as an entry: the count is still 1 after the sweep below.
  const GLuint white = cache.Bind(nullptr, 0, false);
  EXPECT_NE(white, name);
  EXPECT_EQ(readBack(white), (std::vector<uint8_t>{255, 255, 255, 255}));
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 1u);
  // Drops the last owner. The cache must not hold the texture itself, or Sweep would never find it
  // gone and its GL texture would stay.
  texture.reset();
  cache.Sweep();
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

TEST_F(RenderCacheTest, StringsAreRenderedOnceAndDroppedWhenNoLongerDrawn) {
  GlTextCache cache;
  ASSERT_TRUE(cache.HasFont());
  const GlText* kept = cache.Get("Score 10", 24, false, 2, TextAlignment::Center);
  ASSERT_NE(kept, nullptr);
  // The GL name is copied out, because the entry it belongs to is dropped further down and its
  // pointer must not be used after that.
  const GLuint texture = kept->texture;
  const GLuint dropped = cache.Get("Level 3", 24, false, 2, TextAlignment::Center)->texture;
  EXPECT_EQ(cache.Get("Score 10", 24, false, 2, TextAlignment::Center)->texture, texture);
  EXPECT_EQ(cache.Count(), 2u);
  // Size and weight are part of what identifies a string, so these two calls add entries. With the
  // two strings above that makes four; the empty string gets null and adds none.
  EXPECT_NE(cache.Get("Score 10", 25, false, 2, TextAlignment::Center)->texture, texture);
  EXPECT_NE(cache.Get("Score 10", 24, true, 2, TextAlignment::Center)->texture, texture);
  EXPECT_EQ(cache.Get("", 24, false, 2, TextAlignment::Center), nullptr);
  EXPECT_EQ(cache.Count(), 4u);
  auto frames = [&](uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) cache.EndFrame();
  };
  // At the check below, the redrawn string has been idle for kKeepFrames - 30 frames and stays,
  // while the other three have been idle for kKeepFrames + 30 and go. The last 60 frames then take
  // the remaining one past the limit too.
  frames(60);
  cache.Get("Score 10", 24, false, 2, TextAlignment::Center);
  frames(GlTextCache::kKeepFrames - 30);
  EXPECT_EQ(cache.Count(), 1u);  // drawn lately: stays
  EXPECT_EQ(glIsTexture(dropped), GL_FALSE);
  EXPECT_EQ(glIsTexture(texture), GL_TRUE);
  frames(60);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(glIsTexture(texture), GL_FALSE);
}

TEST_F(RenderCacheTest, FontFacesOutliveTheirStringsAndCloseWhenLongUnused) {
  GlTextCache cache;
  ASSERT_TRUE(cache.HasFont());
  ASSERT_NE(cache.Get("+15", 22, false, 2, TextAlignment::Center), nullptr);
  EXPECT_EQ(cache.FontCount(), 2u);  // the glyphs' face and the outline's
  auto frames = [&](uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) cache.EndFrame();
  };
  // Enough idle frames to drop the string but not its faces, so text that changes often does not
  // have to open the font again for each new string.
  frames(GlTextCache::kKeepFrames + 30);
  EXPECT_EQ(cache.Count(), 0u);
  EXPECT_EQ(cache.FontCount(), 2u);
  frames(GlTextCache::kKeepFontFrames);
  EXPECT_EQ(cache.FontCount(), 0u);
}

TEST_F(RenderCacheTest, OneFaceServesEverySizeAndDrawsAsAFreshOne) {
  GlTextCache resized;
  ASSERT_TRUE(resized.HasFont());
  for (int pixels : {22, 30, 13})
    for (bool bold : {false, true}) ASSERT_NE(resized.Get("+15", pixels, bold, 2, TextAlignment::Center), nullptr);
  // Six strings, from three sizes in two weights, but four faces, so the size is not part of what
  // identifies a face. The sizes go up and then down, so a face is resized in both directions.
  EXPECT_EQ(resized.FontCount(), 4u);  // regular and bold, each with its outlined twin
  const GlText small = *resized.Get("0 / 2", 22, false, 2, TextAlignment::Center);
  const GlText large = *resized.Get("0 / 2", 30, false, 2, TextAlignment::Center);
  // This cache has drawn at no other size, so its picture shows what the resized face has to
  // match; leftovers from size 22 or 13 would show as a difference.
  GlTextCache fresh;
  const GlText freshLarge = *fresh.Get("0 / 2", 30, false, 2, TextAlignment::Center);
  EXPECT_GT(large.width, small.width);
  ASSERT_EQ(large.width, freshLarge.width);
  ASSERT_EQ(large.height, freshLarge.height);
  auto masks = [](const GlText& text) {
    std::vector<uint8_t> rg(static_cast<std::size_t>(text.width * text.height * 2));
    glBindTexture(GL_TEXTURE_2D, text.texture);
    // By default GL pads each row to a multiple of four bytes: a row of 13 pixels at two bytes, 26
    // in all, would take 28 and run past the end of this tightly sized buffer. The default is put
    // back afterwards for other reads.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RG, GL_UNSIGNED_BYTE, rg.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return rg;
  };
  const std::vector<uint8_t> drawn = masks(large);
  // At least one byte is not zero, so the equality below cannot come from two blank masks.
  EXPECT_NE(std::count(drawn.begin(), drawn.end(), uint8_t{0}), static_cast<std::ptrdiff_t>(drawn.size()));
  EXPECT_EQ(drawn, masks(freshLarge));
}

TEST_F(RenderCacheTest, StringsRenderAsUtf8OnAsManyLinesAsTheyHave) {
  GlTextCache cache;
  ASSERT_TRUE(cache.HasFont());
  const GlText one = *cache.Get("Score 10", 24, false, 2, TextAlignment::Center);
  const GlText big = *cache.Get("Score 10", 48, false, 2, TextAlignment::Center);
  const GlText two = *cache.Get("Score\n10", 24, false, 2, TextAlignment::Center);
  // Twice the size has to give clearly more than one and a half times the height. The two-line
  // string passes the same bound at the same size, but is narrower because its longest line is
  // shorter.
  EXPECT_GT(big.height, one.height * 3 / 2);
  EXPECT_GT(big.width, one.width * 3 / 2);
  EXPECT_GT(two.height, one.height * 3 / 2);
  EXPECT_LT(two.width, one.width);
  // Read as UTF-8, "\xC3\xA9" is one letter; read byte by byte it would be two.
  const int accented = cache.Get("\xC3\xA9", 24, false, 0, TextAlignment::Left)->width;
  // Spells out in UTF-8 the two characters that a byte by byte reading of the string above would
  // give. The check asks that the single letter be less than two thirds as wide: 12 against 20
  // passes, as 36 < 40, but equal widths, the sign of a wrong reading, fail.
  const int asLatin1 = cache.Get("\xC3\x83\xC2\xA9", 24, false, 0, TextAlignment::Left)->width;
  EXPECT_LT(accented * 3, asLatin1 * 2);
}

}  // namespace
}  // namespace platform
