#pragma once
// SDL's events turned into the game's input, frame by frame, with the touch bookkeeping.
// Offers: plain-data entry points (mouse, fingers, the back key, focus) and Feed, which maps an
// SDL event onto them; the keys the game knows go through KeyControls. The left mouse button is one more finger, so a drag on a desktop gives
// the same touch stream as a finger on a phone. The primary pointer is the touch that went
// down while no other was primary; it stays primary until it ends. A touch that goes down and
// up within one frame reads as Began in that frame and Ended in the next, so no tap is lost.
// Mouse events SDL makes up from touches are ignored: a finger is counted once. Losing focus
// cancels every touch and raises Application::PauseChanged(true); regaining it raises (false).
// Positions come in as SDL gives them (window points, or 0..1 of the window for fingers, both
// from the top-left) and go out in drawable pixels from the bottom-left, y up.
// Limits: main thread only; one touch device is assumed (finger ids are not split by device).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/interface/input.h"
#include "platform/interface/key_controls.h"

union SDL_Event;

namespace platform {

class SdlInput {
 public:
  // The window in points and its drawable in pixels: they differ on high-DPI screens.
  void SetViewport(Vector2 windowPoints, Vector2 drawablePixels);

  // Starts a frame: touches reported as ended go, the rest read Stationary until they move.
  void BeginFrame();

  void MouseButton(bool pressed, Vector2 windowPoint, bool fromTouch);
  void MouseMotion(Vector2 windowPoint, bool fromTouch);
  void FingerDown(int64_t finger, Vector2 normalized);
  void FingerMotion(int64_t finger, Vector2 normalized);
  void FingerUp(int64_t finger, Vector2 normalized);
  void BackKey() { keys_.Press(Key::Escape, false, false); }
  void FocusChanged(bool focused);

  void Feed(const SDL_Event& event);

  // The frame's input as the game reads it.
  void Write(InputState& state) const;

 private:
  struct Source {
    bool mouse = false;
    int64_t finger = 0;
    bool operator==(const Source&) const = default;
  };
  struct Tracked {
    Source source;
    Touch touch;
    bool primary = false;
    std::optional<Vector2> liftedAt;  // lifted in the frame it went down
  };

  void Press(Source source, Vector2 position);
  void Move(Source source, Vector2 position);
  void Lift(Source source, Vector2 position);
  Tracked* FindDown(Source source);
  const Tracked* Primary() const;
  int FreeFingerId() const;
  Vector2 FromWindow(Vector2 point) const;
  Vector2 FromNormalized(Vector2 point) const;

  std::vector<Tracked> tracked_;
  Vector2 hover_{0, 0};
  Vector2 window_{540, 960};
  Vector2 drawable_{540, 960};
  KeyControls keys_;
  std::string typedText_;
  int erasedCharacters_ = 0;
  bool enterPressed_ = false;
  bool focused_ = true;
};

}  // namespace platform
