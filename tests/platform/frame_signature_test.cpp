// The fingerprint a window uses to keep its last picture: it must stay put while nothing drawn
// changes, and move with every change a player could see.
#include "platform/rendering/frame_signature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fixtures/engine_fixture.h"
#include "platform/rendering/camera.h"
#include "platform/rendering/material.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_burst.h"
#include "platform/rendering/render.h"
#include "platform/objects/scene.h"
#include "platform/rendering/texture.h"
#include "platform/rendering/trail_renderer.h"
#include "platform/objects/transform.h"
#include "platform/interface/ui.h"

namespace platform {
namespace {

// A portrait screen, so swapping the two sides later gives a different size with the same area.
constexpr Vector2 kScreen{540, 960};

// Builds a small scene with one example of the things a signature has to cover, and keeps pointers
// to its parts so that a test can change one of them and compare signatures. The pointers refer to
// the scene made by the latest SetUp.
class FrameSignatureTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    fixtures::EngineTest::SetUp();
    LoadScene([this](Scene& s) {
      auto& eye = s.CreateObject("Camera");
      eye.tag = "MainCamera";
      camera = &eye.AddComponent<Camera>();
      eye.transform().SetPosition({0, 5, 8});
      eye.transform().LookAt({0, 0, 0});
      light = &s.CreateObject("Sun").AddComponent<Light>();
      settings = &s.CreateObject("Settings").AddComponent<RenderSettings>();
      pill = &s.CreateObject("Pill").AddComponent<MeshRenderer>(MeshShape::Capsule,
                                                              std::make_shared<Material>(Color{1, 0, 0, 1}));
      pill->transform().SetPosition({0, 1, 0});
      auto& floor = s.CreateObject("Floor").AddComponent<MeshRenderer>(MeshShape::Plane, std::make_shared<Material>());
      // Gives the shadow-strength case a surface on which a shadow can show.
      floor.receiveShadows = true;
      trail = &s.CreateObject("Tablet").AddComponent<TrailRenderer>();
      auto& canvasObject = s.CreateObject("Canvas");
      canvasObject.AddComponent<Canvas>();
      auto& panel = canvasObject.CreateChild("Panel");
      panelRect = &panel.AddComponent<UiRect>();
      image = &panel.AddComponent<Image>();
      button = &panel.AddComponent<Button>();
      auto& caption = panel.CreateChild("Caption");
      caption.AddComponent<UiRect>().Stretch();
      label = &caption.AddComponent<TextLabel>();
      label->text = "PLAY";
      auto& barObject = canvasObject.CreateChild("Bar");
      barObject.AddComponent<UiRect>();
      bar = &barObject.AddComponent<FilledImage>();
    });
  }

  // Collects a new queue from the world at each call, so a change made to the scene since the last
  // call is seen. Two calls in a row with nothing changed between them must agree.
  uint64_t Signature() {
    const RenderQueue queue = RenderQueue::Collect(engine.world());
    return FrameSignature::Of(queue, Camera::Main(), kScreen, engine.clock().time());
  }

  Camera* camera = nullptr;
  Light* light = nullptr;
  RenderSettings* settings = nullptr;
  MeshRenderer* pill = nullptr;
  TrailRenderer* trail = nullptr;
  UiRect* panelRect = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  TextLabel* label = nullptr;
  FilledImage* bar = nullptr;
};

TEST_F(FrameSignatureTest, FramesOfAStillSceneShareOneSignatureWhileGameTimePasses) {
  const uint64_t first = Signature();
  Frames(10);
  EXPECT_EQ(Signature(), first);
  // Only the time differs here, with no frame run in between. The trail's object has not been
  // moved, so there is no ribbon to age and the time must not enter the signature.
  EXPECT_EQ(FrameSignature::Of(RenderQueue::Collect(engine.world()), Camera::Main(), kScreen, 99.0), first);
}

TEST_F(FrameSignatureTest, EveryVisibleChangeGivesAnotherSignature) {
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The lambdas capture this and read the member pointers only when applied. They therefore act on
  // the scene that the SetUp inside the loop has just built, not on the one that stood when this
  // table was made.
  const Case cases[] = {
      {"the camera moves", [this] { camera->transform().SetPosition({0, 5, 9}); }},
      {"the camera zooms", [this] { camera->fieldOfView = 40; }},
      {"the sky colour", [this] { camera->backgroundColor = {1, 0, 0, 1}; }},
      {"the sun's colour", [this] { light->color = {1, 0, 0, 1}; }},
      {"the ambient light", [this] { settings->ambientLight = {1, 1, 1, 1}; }},
      {"a mesh moves", [this] { pill->transform().SetPosition({0.01f, 1, 0}); }},
      {"a mesh turns", [this] { pill->transform().SetEulerAngles({0, 1, 0}); }},
      {"a mesh's colour", [this] { pill->material->SetColor({0, 1, 0, 1}); }},
      {"a mesh's glow", [this] { pill->material->SetColor(Material::kEmissionColor, {1, 1, 1, 1}); }},
      {"a mesh's picture", [this] { pill->material->SetMainTexture(Texture::Solid({0, 0, 1, 1})); }},
      {"a mesh's shape", [this] { pill->mesh = Mesh::Shape(MeshShape::Sphere); }},
      {"a mesh hidden", [this] { pill->SetEnabled(false); }},
      {"a shadow grows fainter", [this] { settings->shadowStrength = 0.1f; }},
      {"a button's image colour", [this] { image->color = {0, 0, 0, 1}; }},
      {"a button's picture", [this] { image->texture = Texture::Solid({0, 0, 1, 1}); }},
      {"a button's rounding", [this] { image->cornerRadius = 12; }},
      {"a button's size", [this] { panelRect->sizeDelta = {120, 100}; }},
      {"a button's place", [this] { panelRect->anchoredPosition = {0, 5}; }},
      {"a button greyed out", [this] { button->interactable = false; }},
      {"a caption's text", [this] { label->text = "PLAY!"; }},
      {"a caption's size", [this] { label->fontSize = 30; }},
      {"a caption's colour", [this] { label->color = {1, 0, 0, 1}; }},
      {"a caption's outline", [this] { label->outlineColor = {1, 0, 0, 1}; }},
      {"a caption goes bold", [this] { label->bold = true; }},
      {"a caption's alignment", [this] { label->alignment = TextAlignment::Left; }},
      {"a bar fills", [this] { bar->SetFillAmount(0.5f); }},
      {"a bar's direction", [this] { bar->fillMethod = FillMethod::Radial360; }},
      {"an element hidden", [this] { label->gameObject().SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // A new scene for each case keeps one change from hiding or causing the effect of the next.
    // The signature before the change must be taken after this call, since the pointers and the
    // scene are new.
    SetUp();
    const uint64_t before = Signature();
    c.apply();
    EXPECT_NE(Signature(), before);
  }
}

TEST_F(FrameSignatureTest, WhatLiesUnderAnOpaqueFullScreenPictureDoesNotCount) {
  // The panel's parent is the canvas. The sheet becomes its last child, after Panel and Bar, and
  // is expected to cover both as well as the 3D scene behind them.
  GameObject& canvas = image->gameObject().transform().parent()->gameObject();
  GameObject& sheet = canvas.CreateChild("Sheet");
  sheet.AddComponent<UiRect>().Stretch();
  Image& cover = sheet.AddComponent<Image>();
  // Full alpha, no texture, square corners and a rect stretched over the canvas together make the
  // sheet hide what is below. The cases further down break these conditions one at a time.
  cover.color = {0, 0, 0, 1};
  uint64_t before = Signature();
  // Both a mesh and a caption change under the sheet, so the check covers the 3D scene and the
  // interface alike.
  pill->transform().SetPosition({2, 1, 0});
  label->text = "under the sheet";
  EXPECT_EQ(Signature(), before);
  struct Case {
    const char* sheet;
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"see-through", [&cover] { cover.color.a = 0.97f; }},
      {"with a picture", [&cover] { cover.texture = Texture::Solid({1, 1, 1, 1}); }},
      {"rounded", [&cover] { cover.cornerRadius = 8; }},
      {"short of the screen", [&sheet] { sheet.GetComponent<UiRect>()->sizeDelta = {0, -10}; }},
  };
  // Moves the pill to a new depth in each case: 4, 5, 6, then 7. With a fixed position, the second
  // case would move the pill to where it already stood and the signature would have no reason to
  // change.
  float z = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    c.apply();
    // Taken after the sheet has been altered, so that the difference below can come only from the
    // pill showing through and not from the sheet's own change.
    before = Signature();
    pill->transform().SetPosition({0, 1, z += 1});
    EXPECT_NE(Signature(), before);
    // Puts back all four properties whichever one was changed, so the next case starts from a
    // covering sheet and breaks a single condition.
    cover.color.a = 1;
    cover.texture = nullptr;
    cover.cornerRadius = 0;
    sheet.GetComponent<UiRect>()->sizeDelta = {0, 0};
  }
}

TEST_F(FrameSignatureTest, ATextureRedrawnInPlaceGivesAnotherSignature) {
  auto picture = Texture::Solid({1, 1, 1, 1});
  image->texture = picture;
  const uint64_t before = Signature();
  // The image still points to the same texture object. A signature built on the object's identity
  // alone would stay the same here and leave the old picture on the screen.
  picture->SetPixels({0, 0, 0, 255});
  EXPECT_NE(Signature(), before);
}

TEST_F(FrameSignatureTest, ARibbonChangesWithGameTimeItsLookAndTheScreenSizeAlwaysCounts) {
  trail->time = 1;
  // Moves the trail 0.2 along x per frame, from 0.2 to 1.0, so that it has a path from which to
  // record points.
  for (int i = 1; i <= 5; ++i) {
    trail->transform().SetPosition({0.2f * static_cast<float>(i), 0, 0});
    engine.RunFrame(kFrame);
  }
  // Stops the test if there is no ribbon, because the checks on time, colour and width below would
  // then have nothing to act on.
  ASSERT_GE(trail->points().size(), 2u);
  const double now = engine.clock().time();
  const uint64_t before = Signature();
  // Collected once and used for both checks, so the first differs from the earlier signature only
  // in time and the second only in screen size.
  const RenderQueue queue = RenderQueue::Collect(engine.world());
  EXPECT_NE(FrameSignature::Of(queue, Camera::Main(), kScreen, now + 0.1), before);
  EXPECT_NE(FrameSignature::Of(queue, Camera::Main(), {960, 540}, now), before);
  trail->SetColor({0, 1, 0, 1});
  // The new baseline for the width check. Compared with the first signature, that check would pass
  // through the colour change alone.
  const uint64_t green = Signature();
  EXPECT_NE(green, before);
  trail->width *= 2;
  EXPECT_NE(Signature(), green);
}

}  // namespace
}  // namespace platform
