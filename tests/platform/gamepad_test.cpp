// Gamepads through SDL's game-controller API, with SDL's virtual joystick standing in for one:
// plugged in and out while running, its stick and buttons read as the game's input.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/desktop/sdl_gamepads.h"
#include "platform/desktop/virtual_gamepad.h"
#include "platform/interface/input.h"
#include "platform/objects/log.h"

namespace {

using platform::FocusMove;
using platform::InputState;
using platform::SdlGamepads;
using platform::VirtualGamepad;
using platform::Vector2;

// Runs frames by hand against the pads member, which lives as long as the test, while each test
// creates the virtual pads it needs.
class GamepadTest : public testing::Test {
 protected:
  void SetUp() override { platform::Log::Clear(); }

  // One frame: SDL's events read, the input written.
  InputState Frame() {
    pads.BeginFrame();
    // The test has no window loop to read SDL's events, so the pads fetch their own. This has to
    // come before Write, which reports what was read.
    pads.PumpOwnEvents();
    InputState state;
    pads.Write(state);
    return state;
  }
  // Leaves the state of the frame with the button down in seen, then releases the button and runs
  // one more frame, so the next press starts from a released button.
  void Press(VirtualGamepad& pad, VirtualGamepad::Button button, InputState& seen) {
    pad.SetButton(button, true);
    seen = Frame();
    pad.SetButton(button, false);
    EXPECT_FALSE(Frame().confirmPressed) << "a press lasts one frame";
  }

  SdlGamepads pads;
};

TEST_F(GamepadTest, APadPluggedInWhileRunningIsReadAndForgottenWhenPulledOut) {
  Frame();
  ASSERT_EQ(pads.Connected(), 0);
  {
    // The inner scope ends the pad's life, which unplugs it. The Frame after the scope is the one
    // that notices.
    VirtualGamepad pad;
    ASSERT_EQ(pad.problem(), "");
    // Plugging in arrives as an event, so the pad counts as connected only after a frame has read
    // it.
    Frame();
    EXPECT_EQ(pads.Connected(), 1);
    EXPECT_TRUE(platform::Log::Contains("gamepad: Virtual Controller connected"));
    pad.SetStick({0.8f, -0.6f});
    InputState state = Frame();
    ASSERT_TRUE(state.aimStick.has_value());
    EXPECT_NEAR(state.aimStick->x, 0.8f, 0.01f);
    EXPECT_NEAR(state.aimStick->y, -0.6f, 0.01f) << "down on the stick is down on the screen";
    // This position is about 0.22 from the centre. It must give no aim at all, not a weak one.
    pad.SetStick({0.2f, 0.1f});
    EXPECT_FALSE(Frame().aimStick.has_value()) << "inside the dead zone the stick aims nowhere";
  }
  const InputState after = Frame();
  EXPECT_EQ(pads.Connected(), 0);
  EXPECT_FALSE(after.aimStick.has_value());
  EXPECT_TRUE(platform::Log::Contains("gamepad: Virtual Controller disconnected"));
}

TEST_F(GamepadTest, ButtonsConfirmGoBackPauseAndMoveTheFocus) {
  VirtualGamepad pad;
  ASSERT_EQ(pad.problem(), "");
  Frame();
  InputState seen;
  Press(pad, VirtualGamepad::Button::A, seen);
  EXPECT_TRUE(seen.confirmPressed);
  EXPECT_FALSE(seen.backPressed);
  Press(pad, VirtualGamepad::Button::B, seen);
  EXPECT_TRUE(seen.backPressed);
  EXPECT_FALSE(seen.confirmPressed);
  Press(pad, VirtualGamepad::Button::Start, seen);
  EXPECT_TRUE(seen.pausePressed);
  Press(pad, VirtualGamepad::Button::Down, seen);
  EXPECT_EQ(seen.focusMoves, std::vector<FocusMove>{FocusMove::Next});
  Press(pad, VirtualGamepad::Button::Up, seen);
  EXPECT_EQ(seen.focusMoves, std::vector<FocusMove>{FocusMove::Previous});
  // Set directly and not through Press, because the button has to stay down over two frames to
  // show that turning goes on.
  pad.SetButton(VirtualGamepad::Button::Left, true);
  seen = Frame();
  // Left does two things at once: it moves the focus back one step and turns the aim by -1.
  EXPECT_EQ(seen.focusMoves, std::vector<FocusMove>{FocusMove::Previous});
  EXPECT_EQ(seen.aimTurn, -1);
  EXPECT_EQ(Frame().aimTurn, -1) << "the d-pad held to a side keeps turning";
  pad.SetButton(VirtualGamepad::Button::Left, false);
  EXPECT_EQ(Frame().aimTurn, 0);
}

}  // namespace
