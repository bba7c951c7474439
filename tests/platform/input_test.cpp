/*
 * Checks how SdlInput turns mouse, finger, key and window events into the InputState that a game
 * reads once per frame. A frame is BeginFrame, then the events, then Write, and the tests keep to
 * that order. Some events go in through direct calls such as FingerDown, others as hand-built SDL
 * events through Feed, which tests the mapping from SDL as well. Pause changes do not appear in
 * the state but are raised on a program-wide event, which PauseRecorder listens to. Most cases are
 * tables whose rows name the events and the expected result.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/objects/application.h"
#include "platform/desktop/sdl_input.h"

namespace {

using platform::InputState;
using platform::SdlInput;
using platform::TouchPhase;
using platform::Vector2;

// One frame of events and what the game should read after it.
struct Step {
  // Names the step in a failure message through SCOPED_TRACE.
  std::string what;
  // May be empty, which stands for a frame in which nothing happens.
  std::function<void(SdlInput&)> events;
  bool wentDown;
  bool held;
  bool wentUp;
  // In drawable pixels from the bottom left, whereas the events give positions from the top left.
  Vector2 pointer;
  // One phase per touch, in the order the touches are listed in the state. An empty list means
  // that no touch is reported.
  std::vector<TouchPhase> phases;
};

class SdlInputTest : public testing::Test {
 protected:
  // Window and drawable have the same size, so nothing is scaled and only y is turned over: a
  // mouse y of 200 becomes 960 - 200 = 760.
  void SetUp() override { input.SetViewport({540, 960}, {540, 960}); }

  // Runs one whole frame on the shared input and returns what the game would read. A fresh
  // InputState is used each time, so what persists between frames comes from the input itself.
  InputState Frame(const std::function<void(SdlInput&)>& events = {}) {
    input.BeginFrame();
    if (events) events(input);
    InputState state;
    input.Write(state);
    return state;
  }

  // The steps share one input, so each depends on those before it and their order matters. The
  // checks go on after a failed step, which lets the trace show every step that went wrong.
  void RunSteps(const std::vector<Step>& steps) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      const InputState state = Frame(step.events);
      EXPECT_EQ(state.pointerWentDown, step.wentDown);
      EXPECT_EQ(state.pointerHeld, step.held);
      EXPECT_EQ(state.pointerWentUp, step.wentUp);
      EXPECT_EQ(state.pointerPosition, step.pointer);
      std::vector<TouchPhase> phases;
      for (const auto& touch : state.touches) phases.push_back(touch.phase);
      EXPECT_EQ(phases, step.phases);
    }
  }

  SdlInput input;
};

using Phases = std::vector<TouchPhase>;
constexpr auto kBegan = TouchPhase::Began;
constexpr auto kMoved = TouchPhase::Moved;
constexpr auto kStill = TouchPhase::Stationary;
constexpr auto kEnded = TouchPhase::Ended;

// Follows one drag from hover to release. The phase follows the change of position and not the
// arrival of an event: motion to the same spot stays Stationary. The release comes with a new
// position, (120, 210), yet gives a single Ended phase at (120, 750) and no separate Moved.
TEST_F(SdlInputTest, MouseDragGivesTheTouchStreamOfOneFinger) {
  RunSteps({
      {"hover moves the pointer only", [](SdlInput& in) { in.MouseMotion({50, 60}, false); }, false, false, false,
       {50, 900}, {}},
      {"press", [](SdlInput& in) { in.MouseButton(true, {100, 200}, false); }, true, true, false, {100, 760},
       Phases{kBegan}},
      {"held still", {}, false, true, false, {100, 760}, Phases{kStill}},
      {"drag", [](SdlInput& in) { in.MouseMotion({110, 200}, false); }, false, true, false, {110, 760},
       Phases{kMoved}},
      {"motion to the same spot", [](SdlInput& in) { in.MouseMotion({110, 200}, false); }, false, true, false,
       {110, 760}, Phases{kStill}},
      {"release", [](SdlInput& in) { in.MouseButton(false, {120, 210}, false); }, false, false, true, {120, 750},
       Phases{kEnded}},
      {"gone, pointer stays where it was let go", {}, false, false, false, {120, 750}, {}},
  });
}

// Finger positions are fractions of the window: (0.5, 0.25) becomes x = 0.5 * 540 = 270 and y =
// 960 - 0.25 * 960 = 720. When the first finger lifts, the second does not inherit the pointer,
// which stays at (270, 720). Only a finger that lands when no other touch is left becomes primary.
TEST_F(SdlInputTest, FingersKeepTheFirstOneAsThePrimaryPointer) {
  RunSteps({
      {"first finger", [](SdlInput& in) { in.FingerDown(7001, {0.5f, 0.5f}); }, true, true, false, {270, 480},
       Phases{kBegan}},
      {"second finger does not take the pointer", [](SdlInput& in) { in.FingerDown(9002, {0.25f, 0.75f}); }, false,
       true, false, {270, 480}, Phases{kStill, kBegan}},
      {"second finger moves alone", [](SdlInput& in) { in.FingerMotion(9002, {0.5f, 0.75f}); }, false, true, false,
       {270, 480}, Phases{kStill, kMoved}},
      {"first finger lifts", [](SdlInput& in) { in.FingerUp(7001, {0.5f, 0.25f}); }, false, false, true, {270, 720},
       Phases{kEnded, kStill}},
      {"the second finger is still not primary", {}, false, false, false, {270, 720}, Phases{kStill}},
      {"second finger lifts", [](SdlInput& in) { in.FingerUp(9002, {0.5f, 0.75f}); }, false, false, false,
       {270, 720}, Phases{kEnded}},
      {"a new finger is primary again", [](SdlInput& in) { in.FingerDown(1234, {0.0f, 1.0f}); }, true, true, false,
       {0, 0}, Phases{kBegan}},
  });
}

TEST_F(SdlInputTest, FingerIdsAreSmallAndReusedOnlyAfterTheTouchIsGone) {
  // Lists the ids in the order of the touches, so the expectations below check that order too.
  auto ids = [](const InputState& state) {
    std::vector<int> all;
    for (const auto& touch : state.touches) all.push_back(touch.fingerId);
    return all;
  };
  // SDL's id 555 is replaced by 0, and the mouse, which counts as a touch of its own, gets 1.
  EXPECT_EQ(ids(Frame([](SdlInput& in) {
              in.FingerDown(555, {0.1f, 0.1f});
              in.MouseButton(true, {10, 10}, false);
            })),
            (std::vector<int>{0, 1}));
  // The lifted touch is still listed this frame, so its id is not free yet.
  EXPECT_EQ(ids(Frame([](SdlInput& in) {
              in.FingerUp(555, {0.1f, 0.1f});
              in.FingerDown(666, {0.2f, 0.2f});
            })),
            (std::vector<int>{0, 1, 2}));
  // The touch with id 0 was listed as ended in the frame before and has now gone, so the new
  // finger takes 0. It still comes last in the list, which follows the order of arrival and not
  // the id.
  EXPECT_EQ(ids(Frame([](SdlInput& in) { in.FingerDown(777, {0.3f, 0.3f}); })), (std::vector<int>{1, 2, 0}));
}

TEST_F(SdlInputTest, ATapWithinOneFrameIsSeenGoingDownThenUp) {
  RunSteps({
      {"down and up in one frame",
       [](SdlInput& in) {
         // If both events took effect in one frame, the game could miss the press. The first frame
         // therefore shows the press at x = 10, and the release with its position, x = 12, is held
         // back until the next.
         in.MouseButton(true, {10, 10}, false);
         in.MouseButton(false, {12, 10}, false);
       },
       true, true, false, {10, 950}, Phases{kBegan}},
      {"the release shows next frame", {}, false, false, true, {12, 950}, Phases{kEnded}},
      {"then nothing", {}, false, false, false, {12, 950}, {}},
  });
}

// SDL can send a mouse event for a touch as well as the finger event. The last argument marks such
// an event; if it were obeyed, one finger would count as two touches.
TEST_F(SdlInputTest, MouseEventsMadeUpFromTouchesAreIgnored) {
  RunSteps({
      {"finger with its synthetic click",
       [](SdlInput& in) {
         in.FingerDown(42, {0.5f, 0.5f});
         in.MouseButton(true, {270, 480}, true);
       },
       true, true, false, {270, 480}, Phases{kBegan}},
      {"synthetic motion neither moves the touch nor the pointer",
       [](SdlInput& in) { in.MouseMotion({300, 100}, true); }, false, true, false, {270, 480}, Phases{kStill}},
      {"finger and synthetic release",
       [](SdlInput& in) {
         // The synthetic release comes before the real lift here and must not end the touch.
         // FingerUp does that, and the state shows a single Ended.
         in.MouseButton(false, {270, 480}, true);
         in.FingerUp(42, {0.5f, 0.5f});
       },
       false, false, true, {270, 480}, Phases{kEnded}},
  });
}

// Mouse positions are scaled from window to drawable size and finger fractions are multiplied by
// the drawable size; then y is turned over. On the high-DPI screen the scale is 1080 / 540 = 2, so
// the mouse at (10, 20) gives (20, 1920 - 40) = (20, 1880), and the finger at (0.25, 0.1) gives
// (270, 1920 - 192) = (270, 1728).
TEST_F(SdlInputTest, PositionsAreDrawablePixelsFromTheBottomLeft) {
  struct Case {
    std::string what;
    Vector2 window;
    Vector2 drawable;
    std::function<void(SdlInput&)> press;
    Vector2 expected;
  };
  const std::vector<Case> cases{
      {"mouse, top-left corner", {540, 960}, {540, 960}, [](SdlInput& in) { in.MouseButton(true, {0, 0}, false); },
       {0, 960}},
      {"mouse, bottom-right corner", {540, 960}, {540, 960},
       [](SdlInput& in) { in.MouseButton(true, {540, 960}, false); }, {540, 0}},
      {"mouse on a high-DPI screen", {540, 960}, {1080, 1920},
       [](SdlInput& in) { in.MouseButton(true, {10, 20}, false); }, {20, 1880}},
      {"finger on a high-DPI screen", {540, 960}, {1080, 1920},
       [](SdlInput& in) { in.FingerDown(3, {0.25f, 0.1f}); }, {270, 1728}},
      {"finger in a landscape window", {800, 600}, {800, 600}, [](SdlInput& in) { in.FingerDown(3, {1, 0}); },
       {800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A separate input per case, since a press left over from an earlier case would add a second
    // touch.
    SdlInput fresh;
    fresh.SetViewport(c.window, c.drawable);
    fresh.BeginFrame();
    c.press(fresh);
    InputState state;
    fresh.Write(state);
    EXPECT_EQ(state.pointerPosition, c.expected);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].position, c.expected);
    EXPECT_EQ(state.screenSize, c.drawable);
  }
}

// Collects the values raised on PauseChanged for as long as it lives, with its own address as the
// key for adding and removing the handler.
class PauseRecorder {
 public:
  PauseRecorder() { platform::Application::PauseChanged.Add(this, [this](bool paused) { seen.push_back(paused); }); }
  // The event outlives the recorder, so the handler has to be taken off here. A later raise would
  // otherwise write into a destroyed vector.
  ~PauseRecorder() { platform::Application::PauseChanged.Remove(this); }
  // The handler holds the address of the object that was constructed. A copy would not be
  // subscribed and would record nothing.
  PauseRecorder(const PauseRecorder&) = delete;
  PauseRecorder& operator=(const PauseRecorder&) = delete;
  std::vector<bool> seen;
};

TEST_F(SdlInputTest, FocusLossAndGainRaisePauseChangedOnceEach) {
  PauseRecorder recorder;
  // The input starts out focused, so the first call changes nothing. Losing focus raises true,
  // meaning paused, and the repeated loss raises nothing more.
  Frame([](SdlInput& in) {
    in.FocusChanged(true);  // already focused: no change
    in.FocusChanged(false);
    in.FocusChanged(false);
  });
  EXPECT_EQ(recorder.seen, (std::vector<bool>{true}));
  Frame([](SdlInput& in) {
    in.FocusChanged(true);
    in.FocusChanged(true);
  });
  // The recorder keeps what it heard in the first frame, so only the second value is new.
  EXPECT_EQ(recorder.seen, (std::vector<bool>{true, false}));
}

TEST_F(SdlInputTest, FocusLossCancelsTouchesWithoutARelease) {
  Frame([](SdlInput& in) { in.FingerDown(5, {0.5f, 0.5f}); });
  // Needed because the focus loss below raises PauseChanged, although this test does not look at
  // what was recorded.
  PauseRecorder recorder;
  InputState state = Frame([](SdlInput& in) { in.FocusChanged(false); });
  ASSERT_EQ(state.touches.size(), 1u);
  // Canceled is not Ended, and pointerWentUp stays false, so a game does not take the loss of
  // focus for a click under the finger.
  EXPECT_EQ(state.touches[0].phase, TouchPhase::Canceled);
  EXPECT_FALSE(state.pointerHeld);
  EXPECT_FALSE(state.pointerWentUp);
  // The lift that arrives after the cancel belongs to no touch.
  state = Frame([](SdlInput& in) { in.FingerUp(5, {0.5f, 0.5f}); });
  // Also shows that the cancelled touch was listed for one frame only.
  EXPECT_TRUE(state.touches.empty());
  EXPECT_FALSE(state.pointerWentUp);
}

// The braces zero the fields that are not set here. A which of SDL_TOUCH_MOUSEID marks a mouse
// event that SDL made from a touch, and 0 stands for a real mouse in these tests.
SDL_Event MouseButtonEvent(Uint32 type, Uint8 button, Uint32 which, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.which = which;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// Builds a key going down. With repeat set, it is the event sent again while the key is held,
// which some actions must ignore.
SDL_Event KeyEvent(SDL_Scancode scancode, bool repeat) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.scancode = scancode;
  event.key.repeat = repeat ? 1 : 0;
  return event;
}

// The x and y are fractions of the window from 0 to 1, as SDL reports fingers, not pixels.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

// SDL gives window events one common type and puts what happened into window.event, so that is the
// field that varies.
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = what;
  return event;
}

// For events that say everything through their type, such as the app going to the background.
SDL_Event AppEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  return event;
}

// Feeds raw SDL events and checks the number of touches, the back key and the pause changes
// together, so a row also shows that an event has no effect on the other two. Focus loss and
// hiding share one paused state: a window hidden after it lost focus raises true once, not twice.
TEST_F(SdlInputTest, FeedMapsSdlEvents) {
  struct Case {
    std::string what;
    std::vector<SDL_Event> events;
    std::size_t touches;
    bool back;
    std::vector<bool> pauses;
  };
  const std::vector<Case> cases{
      {"left button", {MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 5, 5)}, 1, false, {}},
      {"left button made up from a touch",
       {MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 5, 5)}, 0, false, {}},
      {"right button", {MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 5, 5)}, 0, false, {}},
      {"finger and its synthetic click",
       {FingerEvent(SDL_FINGERDOWN, 11, 0.5f, 0.5f),
        MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 270, 480)},
       1, false, {}},
      {"escape", {KeyEvent(SDL_SCANCODE_ESCAPE, false)}, 0, true, {}},
      {"the Android back key", {KeyEvent(SDL_SCANCODE_AC_BACK, false)}, 0, true, {}},
      {"escape held down repeating", {KeyEvent(SDL_SCANCODE_ESCAPE, true)}, 0, false, {}},
      {"another key", {KeyEvent(SDL_SCANCODE_A, false)}, 0, false, {}},
      {"window focus lost then gained",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, 0, false,
       {true, false}},
      {"window hidden then shown (a page in a background tab)",
       {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)}, 0, false, {true, false}},
      {"window hidden while it had lost focus already",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_HIDDEN)}, 0, false, {true}},
      {"app sent to the background and back",
       {AppEvent(SDL_APP_WILLENTERBACKGROUND), AppEvent(SDL_APP_DIDENTERFOREGROUND)}, 0, false, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made before the events are fed, as it hears only what is raised while it exists. A new one
    // per case starts with an empty list.
    PauseRecorder recorder;
    // No viewport is set, because these cases look at counts and flags and not at positions.
    SdlInput fresh;
    fresh.BeginFrame();
    for (const SDL_Event& event : c.events) fresh.Feed(event);
    InputState state;
    fresh.Write(state);
    EXPECT_EQ(state.touches.size(), c.touches);
    EXPECT_EQ(state.backPressed, c.back);
    EXPECT_EQ(recorder.seen, c.pauses);
  }
}

// The finger gives (0.5 * 1080, 1920 - 0.25 * 1920) = (540, 1440). The mouse is scaled by 2 first:
// (200, 1920 - 120) = (200, 1800).
TEST_F(SdlInputTest, FeedFlipsFingerAndMouseCoordinates) {
  input.SetViewport({540, 960}, {1080, 1920});
  InputState state = Frame([](SdlInput& in) {
    in.Feed(FingerEvent(SDL_FINGERDOWN, 8, 0.5f, 0.25f));
    in.Feed(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 60));
  });
  ASSERT_EQ(state.touches.size(), 2u);
  EXPECT_EQ(state.touches[0].position, Vector2(540, 1440));
  EXPECT_EQ(state.touches[1].position, Vector2(200, 1800));
}

TEST_F(SdlInputTest, BackPressedLastsOneFrame) {
  EXPECT_TRUE(Frame([](SdlInput& in) { in.Feed(KeyEvent(SDL_SCANCODE_ESCAPE, false)); }).backPressed);
  EXPECT_FALSE(Frame().backPressed);
}

// Reuses the key-down event and changes only its type, since both kinds keep the key in the same
// field.
SDL_Event KeyUpEvent(SDL_Scancode scancode) {
  SDL_Event event = KeyEvent(scancode, false);
  event.type = SDL_KEYUP;
  return event;
}

// Shift is given as a modifier on the key's own event, so no separate event for the Shift key is
// needed.
SDL_Event ShiftedKeyEvent(SDL_Scancode scancode) {
  SDL_Event event = KeyEvent(scancode, false);
  event.key.keysym.mod = KMOD_LSHIFT;
  return event;
}

// Keys over two frames: what the first frame's events give, and what is left in the second.
TEST_F(SdlInputTest, KeysTurnMoveTheFocusAndConfirm) {
  using platform::FocusMove;
  using Moves = std::vector<FocusMove>;
  constexpr auto kNext = FocusMove::Next;
  constexpr auto kBack = FocusMove::Previous;
  struct Case {
    std::string what;
    std::vector<SDL_Event> events;
    // -1 for left, 1 for right, and 0 when neither or both are held.
    float turn;
    Moves moves;
    bool confirm;
    // Tells a held key from a tapped one: the second frame has no events, so only keys still down
    // can give a turn.
    float turnNextFrame;
  };
  // The arrows both turn and move the focus, while A and D only turn. A left arrow pressed and let
  // go within the frame leaves a turn of 0 but still counts as a focus step. A and right arrow
  // together give -1 + 1 = 0. A repeating arrow moves the focus again, whereas a repeating enter
  // must not confirm again.
  const std::vector<Case> cases{
      {"right arrow held", {KeyEvent(SDL_SCANCODE_RIGHT, false)}, 1, {kNext}, false, 1},
      {"D held", {KeyEvent(SDL_SCANCODE_D, false)}, 1, {}, false, 1},
      {"left arrow pressed and let go", {KeyEvent(SDL_SCANCODE_LEFT, false), KeyUpEvent(SDL_SCANCODE_LEFT)}, 0, {kBack}, false, 0},
      {"A held", {KeyEvent(SDL_SCANCODE_A, false)}, -1, {}, false, -1},
      {"A and right arrow held at once", {KeyEvent(SDL_SCANCODE_A, false), KeyEvent(SDL_SCANCODE_RIGHT, false)}, 0, {kNext}, false, 0},
      {"down arrow repeating", {KeyEvent(SDL_SCANCODE_DOWN, false), KeyEvent(SDL_SCANCODE_DOWN, true)}, 0, {kNext, kNext}, false, 0},
      {"up arrow", {KeyEvent(SDL_SCANCODE_UP, false)}, 0, {kBack}, false, 0},
      {"tab", {KeyEvent(SDL_SCANCODE_TAB, false)}, 0, {kNext}, false, 0},
      {"shift and tab", {ShiftedKeyEvent(SDL_SCANCODE_TAB)}, 0, {kBack}, false, 0},
      {"space", {KeyEvent(SDL_SCANCODE_SPACE, false)}, 0, {}, true, 0},
      {"enter", {KeyEvent(SDL_SCANCODE_RETURN, false)}, 0, {}, true, 0},
      {"enter on the keypad", {KeyEvent(SDL_SCANCODE_KP_ENTER, false)}, 0, {}, true, 0},
      {"enter held down repeating", {KeyEvent(SDL_SCANCODE_RETURN, true)}, 0, {}, false, 0},
      {"a key the game does not know", {KeyEvent(SDL_SCANCODE_Q, false)}, 0, {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new input per case, so that no key stays held from the row before.
    SdlInput fresh;
    fresh.BeginFrame();
    for (const SDL_Event& event : c.events) fresh.Feed(event);
    InputState state;
    fresh.Write(state);
    EXPECT_EQ(state.aimTurn, c.turn);
    EXPECT_EQ(state.focusMoves, c.moves);
    EXPECT_EQ(state.confirmPressed, c.confirm);
    EXPECT_FALSE(state.backPressed);
    fresh.BeginFrame();
    // Writes into the same state object as before, so Write has to replace the earlier focus moves
    // and flags and not add to them.
    fresh.Write(state);
    EXPECT_EQ(state.aimTurn, c.turnNextFrame) << "a held key keeps turning";
    EXPECT_TRUE(state.focusMoves.empty());
    EXPECT_FALSE(state.confirmPressed);
  }
}

}  // namespace
