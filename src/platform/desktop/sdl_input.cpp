/*
 * Turns SDL's mouse, finger, keyboard and window events into one InputState per frame. BeginFrame
 * ages the touches left from the last frame, Feed applies the new events, and Write copies out the
 * result. The mouse's left button and each finger share one list of tracked touches, so both go
 * through Press, Move and Lift. One touch at most is primary and drives the pointer; without one,
 * the pointer rests at the hover position. Positions are stored in drawable pixels with y growing
 * upwards.
 */
#include "platform/desktop/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/objects/application.h"

namespace platform {
namespace {

bool IsDown(TouchPhase phase) {
  return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
}

// Scancodes: the keys where they sit, whatever the layout prints on them (A and D turn).
std::optional<Key> KeyOf(const SDL_KeyboardEvent& key) {
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SELECT: return Key::Enter;  // a TV remote's centre key
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    default: return std::nullopt;
  }
}

}  // namespace

// Events arrive in window points or as fractions, and both are scaled to the drawable. FromWindow
// divides by the window size, so neither side may be zero. Touches already tracked keep their
// converted positions until they move.
void SdlInput::SetViewport(Vector2 windowPoints, Vector2 drawablePixels) {
  window_ = windowPoints;
  drawable_ = drawablePixels;
}

void SdlInput::BeginFrame() {
  keys_.BeginFrame();
  typedText_.clear();
  erasedCharacters_ = 0;
  enterPressed_ = false;
  // Runs before the erase below, which drops the entry: the pointer then stays where the primary
  // touch ended instead of jumping to an older hover position.
  for (const Tracked& gone : tracked_)
    if (gone.primary && !IsDown(gone.touch.phase)) hover_ = gone.touch.position;
  // Ended and canceled touches have been visible for one frame by now. Erasing before the loop
  // below lets the lifts it applies be seen for a frame too.
  std::erase_if(tracked_, [](const Tracked& entry) { return !IsDown(entry.touch.phase); });
  for (Tracked& entry : tracked_) {
    // A lift that Lift put off, because the touch had only just begun, takes effect here.
    if (entry.liftedAt) {
      entry.touch.phase = TouchPhase::Ended;
      entry.touch.position = *entry.liftedAt;
      entry.liftedAt.reset();
    } else {
      entry.touch.phase = TouchPhase::Stationary;
    }
  }
}

void SdlInput::MouseButton(bool pressed, Vector2 windowPoint, bool fromTouch) {
  // SDL can synthesise mouse events from touches; the finger events already report those, and
  // counting both would double the touch.
  if (fromTouch) return;
  if (pressed)
    Press({.mouse = true}, FromWindow(windowPoint));
  else
    Lift({.mouse = true}, FromWindow(windowPoint));
}

void SdlInput::MouseMotion(Vector2 windowPoint, bool fromTouch) {
  if (fromTouch) return;
  const Vector2 position = FromWindow(windowPoint);
  // With the button down the motion drags the mouse's touch; otherwise it only moves the hover
  // position.
  if (FindDown({.mouse = true}) != nullptr)
    Move({.mouse = true}, position);
  else
    hover_ = position;
}

void SdlInput::FingerDown(int64_t finger, Vector2 normalized) { Press({.finger = finger}, FromNormalized(normalized)); }

void SdlInput::FingerMotion(int64_t finger, Vector2 normalized) { Move({.finger = finger}, FromNormalized(normalized)); }

void SdlInput::FingerUp(int64_t finger, Vector2 normalized) { Lift({.finger = finger}, FromNormalized(normalized)); }

void SdlInput::FocusChanged(bool focused) {
  // Several events can report the same change, such as focus lost and then hidden; PauseChanged is
  // raised once for them.
  if (focused == focused_) return;
  focused_ = focused;
  if (!focused) {
    // The system takes the touches away: a release that comes later belongs to no touch.
    for (Tracked& entry : tracked_) {
      // A touch that already ended keeps its Ended phase. The others turn Canceled, which Write
      // reports as neither held nor released, so losing focus does not look like a tap.
      if (!IsDown(entry.touch.phase)) continue;
      entry.touch.phase = TouchPhase::Canceled;
      entry.liftedAt.reset();
    }
  }
  Application::PauseChanged.Raise(!focused);
}

void SdlInput::Feed(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.button == SDL_BUTTON_LEFT)
        MouseButton(event.type == SDL_MOUSEBUTTONDOWN, {event.button.x, event.button.y},
                    event.button.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_MOUSEMOTION:
      MouseMotion({event.motion.x, event.motion.y}, event.motion.which == SDL_TOUCH_MOUSEID);
      break;
    case SDL_FINGERDOWN:
      FingerDown(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
      break;
    case SDL_FINGERMOTION:
      FingerMotion(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
      break;
    case SDL_FINGERUP:
      FingerUp(event.tfinger.fingerId, {event.tfinger.x, event.tfinger.y});
      break;
    case SDL_KEYDOWN:
      if (auto key = KeyOf(event.key))
        keys_.Press(*key, (event.key.keysym.mod & KMOD_SHIFT) != 0, event.key.repeat != 0);
      // Erasing and Enter go by keysym, what the layout says the key is, unlike the scancodes
      // above. Key repeats count, so holding backspace goes on erasing.
      if (event.key.keysym.sym == SDLK_BACKSPACE) ++erasedCharacters_;
      if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) enterPressed_ = true;
      break;
    case SDL_KEYUP:
      if (auto key = KeyOf(event.key)) keys_.Release(*key);
      break;
    case SDL_TEXTINPUT:
      typedText_ += event.text.text;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) FocusChanged(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) FocusChanged(false);
      // A page put in a background tab is hidden, and shown again, without its focus changing.
      if (event.window.event == SDL_WINDOWEVENT_HIDDEN) FocusChanged(false);
      if (event.window.event == SDL_WINDOWEVENT_SHOWN) FocusChanged(true);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      FocusChanged(false);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      FocusChanged(true);
      break;
    default:
      break;
  }
}

void SdlInput::Write(InputState& state) const {
  const Tracked* primary = Primary();
  // Canceled stands in for having no primary touch: all three pointer flags then come out false.
  const TouchPhase phase = primary != nullptr ? primary->touch.phase : TouchPhase::Canceled;
  state.pointerWentDown = phase == TouchPhase::Began;
  state.pointerHeld = IsDown(phase);
  state.pointerWentUp = phase == TouchPhase::Ended;
  state.pointerPosition = primary != nullptr ? primary->touch.position : hover_;
  state.touches.clear();
  for (const Tracked& entry : tracked_) state.touches.push_back(entry.touch);
  state.screenSize = drawable_;
  // These fields are cleared before the keys write theirs, and SdlGamepads::Write adds to them
  // afterwards; run the other way round, the pads' input would be wiped.
  state.backPressed = false;
  state.aimTurn = 0;
  state.aimStick.reset();
  state.focusMoves.clear();
  state.confirmPressed = false;
  state.pausePressed = false;
  keys_.Write(state);
  state.typedText = typedText_;
  state.erasedCharacters = erasedCharacters_;
  state.enterPressed = enterPressed_;
}

void SdlInput::Press(Source source, Vector2 position) {
  // A second press from a source that is already down is ignored.
  if (FindDown(source) != nullptr) return;
  // Only a touch that goes down while no other holds the pointer takes it, so the pointer
  // never jumps to a finger that was already down.
  tracked_.push_back({source, Touch{FreeFingerId(), position, TouchPhase::Began}, Primary() == nullptr, std::nullopt});
}

void SdlInput::Move(Source source, Vector2 position) {
  Tracked* entry = FindDown(source);
  // A motion to the same position leaves the touch Stationary.
  if (entry == nullptr || entry->touch.position == position) return;
  entry->touch.position = position;
  // A touch that began this frame stays Began when it moves, or the frame would miss
  // pointerWentDown.
  if (entry->touch.phase == TouchPhase::Stationary) entry->touch.phase = TouchPhase::Moved;
}

void SdlInput::Lift(Source source, Vector2 position) {
  Tracked* entry = FindDown(source);
  if (entry == nullptr) return;
  // Ending it at once would hide the press: a click shorter than a frame would never show as
  // Began. The lift position waits in liftedAt, and the next BeginFrame ends the touch there.
  if (entry->touch.phase == TouchPhase::Began) {
    entry->liftedAt = position;
    return;
  }
  entry->touch.phase = TouchPhase::Ended;
  entry->touch.position = position;
}

SdlInput::Tracked* SdlInput::FindDown(Source source) {
  auto found = std::find_if(tracked_.begin(), tracked_.end(), [&](const Tracked& entry) {
    // A touch awaiting its put-off lift no longer counts as down, so a quick second click in the
    // same frame starts a touch of its own.
    return entry.source == source && IsDown(entry.touch.phase) && !entry.liftedAt;
  });
  return found == tracked_.end() ? nullptr : &*found;
}

// A primary touch that has ended still counts until BeginFrame erases it, so a finger pressed in
// that same frame does not become primary.
const SdlInput::Tracked* SdlInput::Primary() const {
  auto found = std::find_if(tracked_.begin(), tracked_.end(), [](const Tracked& entry) { return entry.primary; });
  return found == tracked_.end() ? nullptr : &*found;
}

// Picks the smallest id not in use: with 0 and 2 tracked, the next touch gets 1. An ended touch
// holds its id until it is erased.
int SdlInput::FreeFingerId() const {
  int id = 0;
  while (std::any_of(tracked_.begin(), tracked_.end(), [&](const Tracked& entry) { return entry.touch.fingerId == id; }))
    ++id;
  return id;
}

// Scales points to pixels and flips y. For a 540 x 960 window with a 1080 x 1920 drawable, (100,
// 60) becomes (200, 1800).
Vector2 SdlInput::FromWindow(Vector2 point) const {
  const Vector2 scale = drawable_ / window_;
  return {point.x * scale.x, drawable_.y - point.y * scale.y};
}

// Fractions count from the top left: (0.25, 0.25) on a 1080 x 1920 drawable becomes (270, 1440).
Vector2 SdlInput::FromNormalized(Vector2 point) const { return {point.x * drawable_.x, (1 - point.y) * drawable_.y}; }

}  // namespace platform
