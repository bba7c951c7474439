/*
 * Checks how screen canvases are laid out, shown, drawn and pressed, and how a filled image limits
 * its amount. Layout and visibility tests load a scene and query UiSystem directly, passing the
 * screen size where it matters, so they need no frame. Press tests queue pointer input, run one
 * frame for each step and read the clicks that the button handlers counted in the fixture. Most of
 * the press rules come down to which element lies on top at a point, and whether the button
 * pressed there is still usable when the pointer comes up.
 */
#include "platform/interface/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/objects/scene.h"

namespace platform {
namespace {

constexpr Vector2 kReference{540, 960};
// The reference size itself, the same shape doubled, and a wide screen: scales of 1, 2 and 1.125.
// Only the wide one tells a uniform scale from one that stretches each axis by itself.
const std::vector<Vector2> kScreens{{540, 960}, {1080, 1920}, {1920, 1080}};

// The smaller ratio wins, so the whole reference area fits. For 1920 x 1080 the ratios are about
// 3.56 and 1.125, and 1.125 is used.
float ScaleFor(Vector2 screen) { return std::min(screen.x / kReference.x, screen.y / kReference.y); }

// Compares with a tolerance of a thousandth of a pixel, because scaled float edges need not come
// out exact.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
  EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
  EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3f);
  EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3f);
}

// The canvas gets no UiRect of its own; the layout test below expects it to cover the whole screen
// all the same.
GameObject& AddCanvas(Scene& scene, const std::string& name, int sortingOrder = 0) {
  GameObject& object = scene.CreateObject(name);
  object.AddComponent<Canvas>().sortingOrder = sortingOrder;
  return object;
}

// Anchors the object to its parent's centre, so an offset of {0, 0} centres it there. Offset and
// size are in reference pixels and grow with the screen scale.
GameObject& AddPlaced(GameObject& parent, const std::string& name, Vector2 centreOffset, Vector2 size) {
  GameObject& object = parent.CreateChild(name);
  object.AddComponent<UiRect>().Anchor({0.5f, 0.5f}, centreOffset, size);
  return object;
}

// Drives the pointer through queued input and counts clicks by button name. A press lasts across
// frames until a release is sent, so a test can change the scene between Press and Release.
class UiTest : public fixtures::EngineTest {
 protected:
  // A button in reference pixels from the screen centre; on a 540 x 960 screen those are pixels.
  Button& AddButton(GameObject& parent, const std::string& name, Vector2 centreOffset = {0, 0},
                    Vector2 size = {200, 100}) {
    GameObject& object = AddPlaced(parent, name, centreOffset, size);
    // The image gives the button an area that catches the pointer. It goes on covering what lies
    // below even when the Button component is disabled, which some tests rely on and others switch
    // off.
    object.AddComponent<Image>();
    Button& button = object.AddComponent<Button>();
    // The name is captured by value, since the handler runs long after this call has returned.
    button.onClick = [this, name] { ++clicks[name]; };
    return button;
  }

  void Press(Vector2 at) {
    engine.QueueInput([at](InputState& input) {
      input.pointerWentDown = true;
      input.pointerHeld = true;
      input.pointerPosition = at;
    });
    engine.RunFrame(kFrame);
  }
  void Release(Vector2 at) {
    engine.QueueInput([at](InputState& input) {
      input.pointerWentUp = true;
      input.pointerHeld = false;
      input.pointerPosition = at;
    });
    engine.RunFrame(kFrame);
  }
  // Takes two frames, one for the press and one for the release; a tap within a single frame has
  // to be queued by hand.
  void Tap(Vector2 at) {
    Press(at);
    Release(at);
  }
  // Press and Release leave screenSize alone, so a test that calls this counts on the size staying
  // in force for the frames that follow.
  void SetScreen(Vector2 size) {
    engine.QueueInput([size](InputState& input) { input.screenSize = size; });
    engine.RunFrame(kFrame);
  }

  static constexpr Vector2 kCentre{270, 480};
  static constexpr Vector2 kCorner{10, 10};  // outside every centred button
  // Reading a name that was never clicked through [] gives 0, so tests need no check for a missing
  // entry. Tests that loop over cases clear the map first, or counts would add up from case to
  // case.
  std::map<std::string, int> clicks;
};

// Expected rectangles are written from what the placement means on screen, W x H pixels at
// scale s, not from the anchor arithmetic.
struct LayoutCase {
  const char* name;
  // Anchors are fractions of the parent and the pivot is a fraction of the element itself.
  // sizeDelta is added to the span between the anchors: with both anchors on one point it is the
  // size, and with a full stretch -40 leaves a margin of 20 on each side.
  Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
  std::function<Rect(Vector2 screen, float s)> expected;
};

// Every case is a child of one canvas and is measured on each screen without reloading. On 1920 x
// 1080 the bottom-right corner case is 112.5 x 56.25 pixels and runs from {1807.5, 0} to {1920,
// 56.25}.
TEST_F(UiTest, LayoutFollowsAnchorsOnEveryScreen) {
  const std::vector<LayoutCase> cases{
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {100, 50},
       [](Vector2 w, float s) { return Rect{{w.x - 100 * s, 0}, {w.x, 50 * s}}; }},
      {"top-left, inset", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50},
       [](Vector2 w, float s) { return Rect{{20 * s, w.y - 80 * s}, {120 * s, w.y - 30 * s}}; }},
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
       [](Vector2 w, float s) { return Rect{w * 0.5f - Vector2{100, 50} * s, w * 0.5f + Vector2{100, 50} * s}; }},
      {"centre anchor, corner pivot, offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 20}, {60, 40},
       [](Vector2 w, float s) { return Rect{w * 0.5f + Vector2{10, 20} * s, w * 0.5f + Vector2{70, 60} * s}; }},
      {"stretch with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40},
       [](Vector2 w, float s) { return Rect{{20 * s, 20 * s}, {w.x - 20 * s, w.y - 20 * s}}; }},
      {"bar across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80},
       [](Vector2 w, float s) { return Rect{{0, w.y - 80 * s}, {w.x, w.y}}; }},
  };
  // Filled in the same order as the cases, so index i means the same placement in both lists.
  std::vector<GameObject*> elements;
  GameObject* canvas = nullptr;
  LoadScene([&](Scene& s) {
    canvas = &AddCanvas(s, "Canvas");
    for (const auto& c : cases) {
      GameObject& element = canvas->CreateChild(c.name);
      auto& placement = element.AddComponent<UiRect>();
      placement.anchorMin = c.anchorMin;
      placement.anchorMax = c.anchorMax;
      placement.pivot = c.pivot;
      placement.anchoredPosition = c.position;
      placement.sizeDelta = c.sizeDelta;
      elements.push_back(&element);
    }
  });
  for (Vector2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << "screen " << screen.x << "x" << screen.y);
    auto whole = UiSystem::ScreenRect(*canvas, screen);
    ASSERT_TRUE(whole);
    ExpectRectNear(*whole, Rect{{0, 0}, screen});
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].name);
      auto rect = UiSystem::ScreenRect(*elements[i], screen);
      ASSERT_TRUE(rect);
      ExpectRectNear(*rect, cases[i].expected(screen, ScaleFor(screen)));
    }
  }
}

TEST_F(UiTest, CentredElementKeepsItsShapeOnAWideScreen) {
  GameObject* element = nullptr;
  LoadScene([&](Scene& s) { element = &AddPlaced(AddCanvas(s, "Canvas"), "Box", {0, 0}, {200, 100}); });
  // 1920 x 1080 fits 960 reference pixels of height: a scale of 1.125.
  auto rect = UiSystem::ScreenRect(*element, {1920, 1080});
  ASSERT_TRUE(rect);
  // The box is 225 x 112.5 pixels around the screen centre {960, 540}, still twice as wide as it
  // is high.
  ExpectRectNear(*rect, Rect{{847.5f, 483.75f}, {1072.5f, 596.25f}});
}

TEST_F(UiTest, NestedRectsPlaceInsideTheNearestPlacedAncestor) {
  GameObject* panel = nullptr;
  GameObject* badge = nullptr;
  GameObject* fill = nullptr;
  GameObject* plain = nullptr;
  LoadScene([&](Scene& s) {
    panel = &AddPlaced(AddCanvas(s, "Canvas"), "Panel", {0, 100}, {300, 200});
    GameObject& group = panel->CreateChild("Group");  // no rect of its own: the panel's rect
    badge = &group.CreateChild("Badge");
    badge->AddComponent<UiRect>().Anchor({1, 1}, {-10, -10}, {50, 50});
    fill = &panel->CreateChild("Fill");
    fill->AddComponent<UiRect>().Stretch();
    // With no rect of its own, the label takes that of the badge, its nearest placed ancestor, and
    // not the panel's.
    plain = &badge->CreateChild("Label");
  });
  for (Vector2 screen : kScreens) {
    SCOPED_TRACE(testing::Message() << "screen " << screen.x << "x" << screen.y);
    const float s = ScaleFor(screen);
    const Vector2 centre = screen * 0.5f + Vector2{0, 100} * s;
    const Rect panelRect{centre - Vector2{150, 100} * s, centre + Vector2{150, 100} * s};
    // The badge hangs from the panel's top-right corner, 10 pixels in and 50 wide, so it spans
    // from 60 to 10 pixels short of that corner. At scale 1 the panel is {120, 480} to {420, 680}
    // and the badge {360, 620} to {410, 670}.
    const Rect badgeRect{panelRect.max - Vector2{60, 60} * s, panelRect.max - Vector2{10, 10} * s};
    ExpectRectNear(*UiSystem::ScreenRect(*panel, screen), panelRect);
    ExpectRectNear(*UiSystem::ScreenRect(*fill, screen), panelRect);
    ExpectRectNear(*UiSystem::ScreenRect(*badge, screen), badgeRect);
    ExpectRectNear(*UiSystem::ScreenRect(*plain, screen), badgeRect);
  }
}

TEST_F(UiTest, NoScreenRectOutsideAScreenSpaceCanvas) {
  GameObject* loose = nullptr;
  GameObject* inWorld = nullptr;
  GameObject* onScreen = nullptr;
  LoadScene([&](Scene& s) {
    // This one has a placement but no canvas above it, while the next has a canvas that is not in
    // screen space. Both must give no rect, and the third object shows that an ordinary one does.
    loose = &s.CreateObject("Loose");
    loose->AddComponent<UiRect>();
    GameObject& worldCanvas = AddCanvas(s, "World");
    worldCanvas.GetComponent<Canvas>()->mode = CanvasMode::WorldSpace;
    inWorld = &AddPlaced(worldCanvas, "Life", {0, 0}, {50, 20});
    onScreen = &AddPlaced(AddCanvas(s, "Screen"), "Box", {0, 0}, {50, 20});
  });
  EXPECT_FALSE(UiSystem::ScreenRect(*loose, {540, 960}));
  EXPECT_FALSE(UiSystem::ScreenRect(*inWorld, {540, 960}));
  EXPECT_TRUE(UiSystem::ScreenRect(*onScreen, {540, 960}));
  // A minimised window has no size to lay out in.
  EXPECT_FALSE(UiSystem::ScreenRect(*onScreen, {0, 0}));
}

TEST_F(UiTest, VisibilityFollowsCanvasesAndActiveParents) {
  GameObject* outer = nullptr;
  GameObject* group = nullptr;
  GameObject* inner = nullptr;
  GameObject* leaf = nullptr;
  LoadScene([&](Scene& s) {
    outer = &AddCanvas(s, "Outer");
    group = &outer->CreateChild("Group");
    inner = &group->CreateChild("Inner");
    inner->AddComponent<Canvas>();
    leaf = &inner->CreateChild("Leaf");
  });
  // The search starts at the object itself and goes up: Leaf finds the nested canvas, Group the
  // outer one, and Outer its own.
  EXPECT_EQ(UiSystem::CanvasOf(*leaf), inner->GetComponent<Canvas>());
  EXPECT_EQ(UiSystem::CanvasOf(*group), outer->GetComponent<Canvas>());
  EXPECT_EQ(UiSystem::CanvasOf(*outer), outer->GetComponent<Canvas>());

  struct Case {
    const char* name;
    std::function<void(bool)> hide;  // false hides, true shows again
  };
  // Each entry switches one link in the chain from the outer canvas down to the leaf. Any one of
  // them being off is enough to hide the leaf.
  const std::vector<Case> cases{
      {"outer canvas disabled", [&](bool on) { outer->GetComponent<Canvas>()->SetEnabled(on); }},
      {"inner canvas disabled", [&](bool on) { inner->GetComponent<Canvas>()->SetEnabled(on); }},
      {"parent inactive", [&](bool on) { group->SetActive(on); }},
      {"leaf inactive", [&](bool on) { leaf->SetActive(on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Checked before hiding and again after showing, so a case that fails to undo itself is caught
    // before it can spoil the next.
    EXPECT_TRUE(UiSystem::IsVisible(*leaf));
    c.hide(false);
    EXPECT_FALSE(UiSystem::IsVisible(*leaf));
    c.hide(true);
    EXPECT_TRUE(UiSystem::IsVisible(*leaf));
  }
  // Hiding the inner panel leaves the outer one shown.
  inner->GetComponent<Canvas>()->SetEnabled(false);
  EXPECT_TRUE(UiSystem::IsVisible(*group));
  Destroy(*leaf);
  EXPECT_FALSE(UiSystem::IsVisible(*leaf));  // on its way out, before the frame frees it
}

TEST_F(UiTest, ReleaseInsideAfterPressClicksOnce) {
  Button* button = nullptr;
  LoadScene([&](Scene& s) { button = &AddButton(AddCanvas(s, "Canvas"), "Play"); });
  EXPECT_EQ(button->CurrentTint(), (Color{1, 1, 1, 1}));
  Press(kCentre);
  EXPECT_TRUE(button->IsPressed());
  EXPECT_EQ(button->CurrentTint(), button->pressedTint);
  EXPECT_EQ(clicks["Play"], 0);
  // The button reaches 100 pixels sideways and 50 up from its centre, so an offset of {90, 40} is
  // near the corner but still on it. The pointer may move during a press as long as it comes up on
  // the same button.
  Release(kCentre + Vector2{90, 40});  // still inside
  EXPECT_EQ(clicks["Play"], 1);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(button->CurrentTint(), (Color{1, 1, 1, 1}));
  // Further frames without new input must not repeat the click.
  Frames(3);
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiTest, PressAndReleasePaths) {
  struct Case {
    const char* name;
    Vector2 press, release;
    int clicks;
  };
  const std::vector<Case> cases{
      {"inside, inside", kCentre, kCentre, 1},
      {"inside, released outside", kCentre, kCorner, 0},
      {"began outside, released inside", kCorner, kCentre, 0},
      {"outside, outside", kCorner, kCorner, 0},
  };
  // One scene serves all the cases, so each must end with its release and leave no press behind
  // for the next.
  LoadScene([&](Scene& s) { AddButton(AddCanvas(s, "Canvas"), "Play"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    Press(c.press);
    Release(c.release);
    EXPECT_EQ(clicks["Play"], c.clicks);
  }
}

TEST_F(UiTest, QuickTapsWithinOneFrame) {
  Button* play = nullptr;
  LoadScene([&](Scene& s) {
    GameObject& canvas = AddCanvas(s, "Canvas");
    play = &AddButton(canvas, "Play");
    AddButton(canvas, "Quit", {0, -300});
  });
  // Down and up in the same frame: a tap.
  engine.QueueInput([](InputState& input) {
    // With both flags set, pointerHeld tells which came last. Not held means down and then up,
    // which is a whole tap; held means an earlier press ended and a new one began.
    input.pointerWentDown = input.pointerWentUp = true;
    input.pointerHeld = false;
    input.pointerPosition = kCentre;
  });
  engine.RunFrame(kFrame);
  EXPECT_EQ(clicks["Play"], 1);
  // Still held after both: the press on Quit ended and a new press on Play began.
  Press(kCentre + Vector2{0, -300});
  engine.QueueInput([](InputState& input) {
    input.pointerWentDown = input.pointerWentUp = true;
    input.pointerHeld = true;
    input.pointerPosition = kCentre;
  });
  engine.RunFrame(kFrame);
  EXPECT_EQ(clicks["Quit"], 0);  // released over Play, not over Quit
  EXPECT_TRUE(play->IsPressed());
  Release(kCentre);
  // The second click comes from the press that began in the frame with both flags, so that frame
  // must have started a press on Play as well as ending the one on Quit.
  EXPECT_EQ(clicks["Play"], 2);
}

TEST_F(UiTest, HigherSortingOrderTakesThePress) {
  struct Case {
    int first, second;
    const char* winner;
  };
  // The buttons lie exactly on top of each other, so only the order decides. The second pair shows
  // that the winner is not simply the canvas made first, and the third that a negative order lies
  // below 0.
  for (const Case c : {Case{5, 1, "First"}, Case{1, 5, "Second"}, Case{-3, 0, "Second"}}) {
    SCOPED_TRACE(testing::Message() << c.first << " vs " << c.second);
    clicks.clear();
    LoadScene([&](Scene& s) {
      AddButton(AddCanvas(s, "A", c.first), "First");
      AddButton(AddCanvas(s, "B", c.second), "Second");
    });
    Tap(kCentre);
    EXPECT_EQ(clicks[c.winner], 1);
    // The sum shows that the losing button got nothing, so a press never goes through to both.
    EXPECT_EQ(clicks["First"] + clicks["Second"], 1);
  }
}

TEST_F(UiTest, LaterInTheHierarchyTakesThePress) {
  LoadScene([&](Scene& s) {
    GameObject& canvas = AddCanvas(s, "Canvas");
    AddButton(canvas, "Back");
    // Back covers 170 to 370 across and Front 270 to 470, with Child at 350 to 390. The tap at 310
    // therefore meets Back and Front only, and the one at 370 is over Child as well.
    Button& front = AddButton(canvas, "Front", {100, 0});
    AddButton(front.gameObject(), "Child", {0, 0}, {40, 40});  // drawn over its parent
  });
  Tap(kCentre + Vector2{40, 0});  // Back and Front overlap here, Child does not
  EXPECT_EQ(clicks["Front"], 1);
  Tap(kCentre + Vector2{100, 0});
  EXPECT_EQ(clicks["Child"], 1);
  EXPECT_EQ(clicks["Front"], 1);
  EXPECT_EQ(clicks["Back"], 0);
}

TEST_F(UiTest, RaycastTargetsAboveAButtonBlockIt) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> cover;
    int clicks;
  };
  // An enabled image blocks by default, whichever of the three kinds it is. Turning off its
  // raycastTarget or disabling the component lets the press through, and a label does not block at
  // all.
  const std::vector<Case> cases{
      {"opaque image", [](GameObject& o) { o.AddComponent<Image>(); }, 0},
      {"filled image", [](GameObject& o) { o.AddComponent<FilledImage>(); }, 0},
      {"raw image", [](GameObject& o) { o.AddComponent<RawImage>(); }, 0},
      {"image that lets the pointer through", [](GameObject& o) { o.AddComponent<Image>().raycastTarget = false; }, 1},
      {"raw image that lets it through", [](GameObject& o) { o.AddComponent<RawImage>().raycastTarget = false; }, 1},
      {"a label", [](GameObject& o) { o.AddComponent<TextLabel>().text = "Hi"; }, 1},
      {"disabled image", [](GameObject& o) { o.AddComponent<Image>().SetEnabled(false); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    LoadScene([&](Scene& s) {
      GameObject& canvas = AddCanvas(s, "Canvas");
      AddButton(canvas, "Play");
      // Made after the button on the same canvas, the cover lies above it, and at 400 x 400 it
      // hides all of it.
      c.cover(AddPlaced(canvas, "Cover", {0, 0}, {400, 400}));
    });
    Tap(kCentre);
    EXPECT_EQ(clicks["Play"], c.clicks);
  }
}

TEST_F(UiTest, ImageInsideAButtonPressesTheButton) {
  Button* button = nullptr;
  LoadScene([&](Scene& s) {
    button = &AddButton(AddCanvas(s, "Canvas"), "Play");
    // The icon is the topmost thing under the pointer but has no Button, so the press has to be
    // passed up to the button that holds it.
    GameObject& icon = AddPlaced(button->gameObject(), "Icon", {0, 0}, {50, 50});
    icon.AddComponent<Image>();
  });
  Press(kCentre);
  EXPECT_TRUE(button->IsPressed());
  Release(kCentre);
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiTest, NonInteractableButtonDoesNothingAndStillCovers) {
  Button* locked = nullptr;
  LoadScene([&](Scene& s) {
    GameObject& canvas = AddCanvas(s, "Canvas");
    AddButton(canvas, "Below");
    locked = &AddButton(canvas, "Locked");
    locked->interactable = false;
  });
  // The tint follows the flag at once, with no frame in between.
  EXPECT_EQ(locked->CurrentTint(), locked->disabledTint);
  Press(kCentre);
  EXPECT_FALSE(locked->IsPressed());
  Release(kCentre);
  EXPECT_EQ(clicks["Locked"], 0);
  // Locked swallowed the press: a button that cannot be used still shields the one below it.
  EXPECT_EQ(clicks["Below"], 0);
  // Locked while held: the release does not click.
  locked->interactable = true;
  Press(kCentre);
  // Locking during the press changes the tint while the pointer is still down, and the release
  // must look at the flag again instead of trusting the state at the press.
  locked->interactable = false;
  EXPECT_EQ(locked->CurrentTint(), locked->disabledTint);
  Release(kCentre);
  EXPECT_EQ(clicks["Locked"], 0);
}

TEST_F(UiTest, HiddenButtonsNeitherTakeNorBlockThePress) {
  struct Case {
    const char* name;
    std::function<void(Button&)> hide;
  };
  const std::vector<Case> cases{
      {"its canvas disabled", [](Button& b) { UiSystem::CanvasOf(b.gameObject())->SetEnabled(false); }},
      {"its parent inactive", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
      {"the button component disabled", [](Button& b) { b.SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    Button* top = nullptr;
    LoadScene([&](Scene& s) {
      AddButton(AddCanvas(s, "Low", 0), "Below");
      GameObject& high = AddCanvas(s, "High", 1);
      // The extra group gives one case a parent to switch off without touching the canvas.
      top = &AddButton(high.CreateChild("Group"), "Top");
      // Without this the third case would fail: disabling only the Button component leaves its
      // image in place, and the image would cover the button below.
      top->gameObject().GetComponent<Image>()->raycastTarget = false;
    });
    c.hide(*top);
    Tap(kCentre);
    EXPECT_EQ(clicks["Top"], 0);
    EXPECT_EQ(clicks["Below"], 1);
  }
}

TEST_F(UiTest, DisabledButtonComponentIsNoButton) {
  Button* button = nullptr;
  LoadScene([&](Scene& s) {
    AddButton(AddCanvas(s, "Low", 0), "Below");
    button = &AddButton(AddCanvas(s, "High", 1), "Off");
  });
  button->SetEnabled(false);
  Tap(kCentre);  // its image still covers the button below
  EXPECT_EQ(clicks["Off"], 0);
  EXPECT_EQ(clicks["Below"], 0);
  // Pressing by name follows the same rule as the pointer: a disabled component is not found, so
  // the call reports false and runs no handler.
  EXPECT_FALSE(UiSystem::PressButtonNamed(engine, "Off"));
  EXPECT_EQ(clicks["Off"], 0);
}

TEST_F(UiTest, ANewPressReplacesOneNeverReleased) {
  Button* play = nullptr;
  Button* quit = nullptr;
  LoadScene([&](Scene& s) {
    GameObject& canvas = AddCanvas(s, "Canvas");
    play = &AddButton(canvas, "Play");
    quit = &AddButton(canvas, "Quit", {0, -300});
  });
  Press(kCentre + Vector2{0, -300});  // its release got lost, as when the window loses focus
  Press(kCentre);
  EXPECT_FALSE(quit->IsPressed());
  EXPECT_TRUE(play->IsPressed());
  // This point lies on Quit and outside Play. Quit's press was dropped when the new one began, and
  // Play's release misses it, so neither clicks.
  Release(kCentre + Vector2{0, -300});
  EXPECT_EQ(clicks["Quit"], 0);
  EXPECT_EQ(clicks["Play"], 0);
  EXPECT_FALSE(play->IsPressed());
}

TEST_F(UiTest, HidingOrDestroyingThePressedButtonCancelsTheClick) {
  struct Case {
    const char* name;
    std::function<void(Button&)> remove;
  };
  // The cases differ in what is left at the release: a button already freed, one marked for
  // destruction but not yet freed, and one that is whole but hidden. The remembered press must not
  // lead to a click, nor to a freed object.
  const std::vector<Case> cases{
      {"destroyed, freed before the release", [&](Button& b) {
         Destroy(b.gameObject());
         engine.RunFrame(kFrame);
       }},
      {"destroyed in the release frame", [](Button& b) { Destroy(b.gameObject()); }},
      {"its canvas hidden", [](Button& b) { UiSystem::CanvasOf(b.gameObject())->SetEnabled(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clicks.clear();
    Button* button = nullptr;
    LoadScene([&](Scene& s) { button = &AddButton(AddCanvas(s, "Canvas"), "Play"); });
    Press(kCentre);
    c.remove(*button);
    Release(kCentre);
    EXPECT_EQ(clicks["Play"], 0);
  }
}

TEST_F(UiTest, ClickHandlerMayTearDownItsOwnPanel) {
  GameObject* canvas = nullptr;
  Button* button = nullptr;
  int calls = 0;
  LoadScene([&](Scene& s) {
    canvas = &AddCanvas(s, "Canvas");
    button = &AddButton(*canvas, "Close");
    // The captures are references to locals of the test, which outlive the scene. Clearing onClick
    // destroys the stored callable, and the lines after it still read those captures, so whoever
    // runs a handler must hold a copy of its own while it runs.
    button->onClick = [&] {
      ++calls;
      button->onClick = nullptr;  // the running handler must survive this
      canvas->GetComponent<Canvas>()->SetEnabled(false);
      Destroy(*canvas);
    };
  });
  Tap(kCentre);
  EXPECT_EQ(calls, 1);
  Frames(1);
  // After one frame the destroyed canvas is gone, so a tap at the same place finds nothing to
  // press.
  Tap(kCentre);
  EXPECT_EQ(calls, 1);
}

TEST_F(UiTest, PressesFollowTheScreenScale) {
  LoadScene([&](Scene& s) { AddButton(AddCanvas(s, "Canvas"), "Play"); });
  // At scale 2 the button covers 340 to 740 across and 860 to 1060 up. Unscaled it would end at
  // 640, and the tap at 720 would miss.
  SetScreen({1080, 1920});
  // 180 pixels right of centre lies inside the 400 pixel wide button only when scaled.
  Tap({720, 960});
  EXPECT_EQ(clicks["Play"], 1);
  Tap({270, 480});  // the reference centre is now far below-left of the button
  EXPECT_EQ(clicks["Play"], 1);
}

TEST_F(UiTest, CopyOfAPressedButtonIsNotPressed) {
  Button* button = nullptr;
  LoadScene([&](Scene& s) { button = &AddButton(AddCanvas(s, "Canvas"), "Play"); });
  button->pressedTint = Color{0.5f, 0.5f, 0.5f, 1};
  Press(kCentre);
  ASSERT_TRUE(button->IsPressed());
  // Changed from its default, like the tint above, so the checks can tell a copied value from a
  // fresh one. Settings and handler are copied, but the press in progress is not.
  button->interactable = false;
  GameObject& copy = Instantiate(button->gameObject(), button->transform().parent());
  Button* copied = copy.GetComponent<Button>();
  EXPECT_FALSE(copied->IsPressed());
  EXPECT_EQ(copied->pressedTint, button->pressedTint);
  EXPECT_FALSE(copied->interactable);
  ASSERT_TRUE(copied->onClick);
  // Called directly, since the copy is not interactable and a pointer press would do nothing. No
  // release has been sent, so the one click counted can only come from here.
  copied->onClick();
  EXPECT_EQ(clicks["Play"], 1);  // the handler came along
}

TEST_F(UiTest, PressButtonNamedPicksTheTopmostUsableOne) {
  Button* low = nullptr;
  Button* high = nullptr;
  Button* locked = nullptr;
  LoadScene([&](Scene& s) {
    low = &AddButton(AddCanvas(s, "Low", 0), "Retry");
    high = &AddButton(AddCanvas(s, "High", 2), "Retry");
    locked = &AddButton(AddCanvas(s, "Locked", 1), "Locked");
    locked->interactable = false;
  });
  // Both buttons share a name and would count under the same key, so each gets its own handler to
  // show which one was pressed.
  high->onClick = [this] { ++clicks["high"]; };
  low->onClick = [this] { ++clicks["low"]; };
  EXPECT_TRUE(UiSystem::PressButtonNamed(engine, "Retry"));
  EXPECT_EQ(clicks["high"], 1);
  EXPECT_EQ(clicks["low"], 0);
  // With the upper one hidden, the same name now finds the lower one; once that is inactive too,
  // the call further down reports false.
  UiSystem::CanvasOf(high->gameObject())->SetEnabled(false);
  EXPECT_TRUE(UiSystem::PressButtonNamed(engine, "Retry"));
  EXPECT_EQ(clicks["low"], 1);
  EXPECT_FALSE(UiSystem::PressButtonNamed(engine, "Locked"));
  EXPECT_FALSE(UiSystem::PressButtonNamed(engine, "Nobody"));
  low->gameObject().SetActive(false);
  EXPECT_FALSE(UiSystem::PressButtonNamed(engine, "Retry"));
  EXPECT_EQ(clicks["Locked"], 0);
}

TEST_F(UiTest, DrawOrderListsCanvasesAndTheirOwnElements) {
  GameObject* top = nullptr;
  GameObject* base = nullptr;
  GameObject* nested = nullptr;
  GameObject* earlyCanvas = nullptr;
  std::vector<GameObject*> baseElements;
  std::vector<GameObject*> nestedElements;
  LoadScene([&](Scene& s) {
    // Made before the canvas it ends up inside, so the world's order alone would put it below.
    GameObject& early = AddCanvas(s, "Early");
    top = &AddCanvas(s, "Top", 3);
    base = &AddCanvas(s, "Base", 0);
    GameObject& a = base->CreateChild("A");
    GameObject& a1 = a.CreateChild("A1");
    a.CreateChild("Off").SetActive(false);
    nested = &a.CreateChild("Nested");
    nested->AddComponent<Canvas>();
    // A nested canvas is the first of its own elements and is left out of the list of the canvas
    // around it.
    nestedElements = {nested, &nested->CreateChild("InNested")};
    GameObject& b = base->CreateChild("B");
    early.transform().SetParent(&b.transform(), false);
    earlyCanvas = &early;
    // Parents come before their children, and siblings in order. Off is missing because it is
    // inactive, Nested and Early because they are canvases that list themselves.
    baseElements = {base, &a, &a1, &b};
    GameObject& hidden = AddCanvas(s, "Hidden", 9);
    hidden.GetComponent<Canvas>()->SetEnabled(false);
  });
  const auto draws = UiSystem::ScreenCanvasesInDrawOrder(engine.world());
  // Base, Nested, Early and Top; the disabled canvas is not listed, although its order of 9 is the
  // highest.
  ASSERT_EQ(draws.size(), 4u);
  EXPECT_EQ(draws[0], base->GetComponent<Canvas>());
  // The two inside Base may come in either order; both above Base, both below Top.
  EXPECT_TRUE((draws[1] == nested->GetComponent<Canvas>() && draws[2] == earlyCanvas->GetComponent<Canvas>()) ||
              (draws[2] == nested->GetComponent<Canvas>() && draws[1] == earlyCanvas->GetComponent<Canvas>()));
  EXPECT_EQ(draws[3], top->GetComponent<Canvas>());
  EXPECT_EQ(UiSystem::ElementsInDrawOrder(*base->GetComponent<Canvas>()), baseElements);
  EXPECT_EQ(UiSystem::ElementsInDrawOrder(*nested->GetComponent<Canvas>()), nestedElements);
}

TEST(FilledImageTest, FillAmountIsClamped) {
  struct Case {
    float given, kept;
  };
  // NaN compares false with everything, so a clamp made of plain comparisons could let it through;
  // it has to end up as 0.
  for (const Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{2, 1},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0},
                       Case{-std::numeric_limits<float>::infinity(), 0}}) {
    SCOPED_TRACE(c.given);
    FilledImage image;
    // Starts from a value that no case expects, so a call that ignored its input instead of
    // clamping it would show as 0.25.
    image.SetFillAmount(0.25f);
    image.SetFillAmount(c.given);
    EXPECT_EQ(image.fillAmount(), c.kept);
  }
}

}  // namespace
}  // namespace platform
