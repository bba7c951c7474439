// The key focus on a small screen of buttons: reading order, wrapping, where it starts, what
// confirm presses, and the panels that keep the keys for play.
#include "platform/interface/ui_focus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/interface/input.h"
#include "platform/interface/ui.h"
#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/scene.h"

namespace {

using platform::Button;
using platform::FocusMove;
using platform::UiFocus;
using platform::Vector2;

// The focus is held behind static calls and not in the engine object, so it is reset before and
// after each test. A ring left by one test would otherwise decide where the next one starts.
class UiFocusTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    UiFocus::Reset();
  }
  void TearDown() override { UiFocus::Reset(); }

  platform::Canvas& MakeCanvas(platform::Scene& scene, const std::string& name, int order) {
    auto& object = scene.CreateObject(name);
    auto& canvas = object.AddComponent<platform::Canvas>();
    canvas.sortingOrder = order;
    object.AddComponent<platform::UiRect>().Stretch();
    return canvas;
  }
  // A 100 x 60 button centred at `at` in reference pixels from the bottom-left.
  Button& MakeButton(platform::Canvas& canvas, const std::string& name, Vector2 at) {
    auto& object = canvas.gameObject().CreateChild(name);
    // The offset is the button's lower-left corner, half its size away from `at`: {270, 200} gives
    // {220, 170}, so the button covers 220 to 320 across and 170 to 230 up. This holds only while
    // the pivot is that same corner.
    object.AddComponent<platform::UiRect>().Anchor({0, 0}, at - Vector2{50, 30}, {100, 60});
    object.GetComponent<platform::UiRect>()->pivot = {0, 0};
    auto& button = object.AddComponent<Button>();
    button.onClick = [this, name] { clicked.push_back(name); };
    return button;
  }
  // One frame with these key presses.
  void Keys(std::vector<FocusMove> moves, bool confirm = false) {
    // The whole list goes into one frame, so a test can send several moves at once and have them
    // applied one after another.
    engine.QueueInput([moves, confirm](platform::InputState& input) {
      input.focusMoves = moves;
      input.confirmPressed = confirm;
    });
    engine.RunFrame(kFrame);
  }
  // Returns a name even when nothing has the focus, so tests compare strings and need no null
  // check.
  std::string Focused() {
    const Button* focused = UiFocus::Focused();
    return focused != nullptr ? focused->gameObject().name : "(none)";
  }
  // Asks for the order directly, without a key press, so calling it brings up no ring.
  std::vector<std::string> GroupNames() {
    std::vector<std::string> names;
    for (Button* button : UiFocus::Group(engine.world(), engine.input().screenSize))
      names.push_back(button->gameObject().name);
    return names;
  }

  std::vector<std::string> clicked;
};

TEST_F(UiFocusTest, MovesInReadingOrderWrapsAtTheEndsAndConfirmPressesTheFocusedButton) {
  LoadScene([this](platform::Scene& scene) {
    auto& canvas = MakeCanvas(scene, "Menu", 20);
    MakeButton(canvas, "Bottom", {270, 200});
    MakeButton(canvas, "TopRight", {400, 800});
    MakeButton(canvas, "TopLeft", {140, 810});  // a little higher, still the same row
    MakeButton(canvas, "Middle", {270, 500});
  });
  // The buttons were made in a different order, so this one comes from their positions: rows from
  // the top down, then left to right. TopLeft and TopRight differ by 10 pixels in height and count
  // as one row.
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"TopLeft", "TopRight", "Middle", "Bottom"}));
  EXPECT_EQ(Focused(), "(none)") << "no ring before a key is pressed";
  Keys({FocusMove::Next});
  EXPECT_EQ(Focused(), "TopLeft") << "the first press shows where the focus is";
  Keys({FocusMove::Next, FocusMove::Next});
  EXPECT_EQ(Focused(), "Middle");
  // From Middle the first step reaches Bottom and the second wraps to TopLeft, both within one
  // frame.
  Keys({FocusMove::Next, FocusMove::Next});
  EXPECT_EQ(Focused(), "TopLeft") << "past the last comes the first";
  Keys({FocusMove::Previous});
  EXPECT_EQ(Focused(), "Bottom");
  EXPECT_TRUE(clicked.empty());
  Keys({}, true);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Bottom"}));
}

TEST_F(UiFocusTest, StartsOnTheFirstChoiceAndConfirmAloneShowsAndPressesIt) {
  LoadScene([this](platform::Scene& scene) {
    auto& canvas = MakeCanvas(scene, "Menu", 20);
    MakeButton(canvas, "Sound", {100, 900});
    // Sound stands higher and would come first in reading order; the flag makes the focus start on
    // Play instead.
    MakeButton(canvas, "Play", {270, 150}).focusFirst = true;
  });
  Keys({}, true);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Play"}));
  EXPECT_EQ(Focused(), "Play");
}

TEST_F(UiFocusTest, APointerPressHidesTheRingUntilTheNextKey) {
  LoadScene([this](platform::Scene& scene) { MakeButton(MakeCanvas(scene, "Menu", 20), "Only", {270, 480}); });
  Keys({FocusMove::Next});
  ASSERT_EQ(Focused(), "Only");
  // The press lands well outside the button, so the ring goes because of the press itself and not
  // because of a click.
  engine.QueueInput([](platform::InputState& input) {
    input.pointerWentDown = true;
    input.pointerHeld = true;
    input.pointerPosition = {10, 10};
  });
  engine.RunFrame(kFrame);
  EXPECT_EQ(Focused(), "(none)");
  Keys({FocusMove::Next});
  EXPECT_EQ(Focused(), "Only");
}

TEST_F(UiFocusTest, TheTopmostPanelWithButtonsHasTheKeysUnlessItKeepsThemForPlay) {
  platform::Canvas* display = nullptr;
  Button* hidden = nullptr;
  LoadScene([&](platform::Scene& scene) {
    MakeButton(MakeCanvas(scene, "Menu", 20), "Below", {270, 300});
    auto& dialog = MakeCanvas(scene, "Dialog", 30);
    MakeButton(dialog, "Above", {270, 500});
    hidden = &MakeButton(dialog, "Disabled", {270, 700});
    hidden->interactable = false;
    MakeCanvas(scene, "Notice", 40);  // no buttons: keys pass it by
    display = &MakeCanvas(scene, "Display", 10);
  });
  // Notice at 40 is topmost but has no buttons, so the keys fall to Dialog at 30 and Menu at 20
  // gets none. The button that is not interactable is left out of the group.
  EXPECT_EQ(GroupNames(), (std::vector<std::string>{"Above"}));
  // Play: only the display with its pause button is up, and it keeps the keys.
  LoadScene([&](platform::Scene& scene) {
    display = &MakeCanvas(scene, "Display", 10);
    display->keyFocus = false;
    MakeButton(*display, "Pause", {500, 900});
  });
  EXPECT_TRUE(GroupNames().empty());
  // Turn and confirm arrive together: the turn has to come through the frame unchanged, and the
  // confirm must not press Pause.
  engine.QueueInput([](platform::InputState& input) {
    input.aimTurn = 1;
    input.confirmPressed = true;
  });
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.input().aimTurn, 1) << "the turning keys go to play";
  EXPECT_TRUE(clicked.empty());
  // Only the flag changes here, on the same panel in the same scene, so the turn dropping to 0 is
  // due to it alone.
  display->keyFocus = true;
  engine.QueueInput([](platform::InputState& input) { input.aimTurn = 1; });
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.input().aimTurn, 0) << "a panel with the keys turns nothing behind it";
}

}  // namespace
