#pragma once
// A gamepad that is not there: SDL's virtual joystick, announced as a game controller, so a play
// script drives the game through the same game-controller path as a real pad.
// Offers: attach on construction (the pad is plugged in), detach on destruction (pulled out),
// buttons held or let go, the left stick set.
// Limits: main thread only; the pad's events come with SDL's next event pump, which a windowed
// run does each frame and a headless one leaves to SdlGamepads::PumpOwnEvents.
#include <optional>
#include <string>
#include <string_view>

#include "platform/objects/math.h"

struct _SDL_Joystick;

namespace platform {

class VirtualGamepad {
 public:
  enum class Button { A, B, Start, Up, Down, Left, Right };
  // "A", "B", "Start", "Up", "Down", "Left", "Right" (the last four on the d-pad).
  static std::optional<Button> Named(std::string_view name);

  VirtualGamepad();
  ~VirtualGamepad();
  VirtualGamepad(const VirtualGamepad&) = delete;
  VirtualGamepad& operator=(const VirtualGamepad&) = delete;

  // Why it could not be plugged in; empty when it is.
  const std::string& problem() const { return problem_; }
  void SetButton(Button button, bool down);
  // Each axis -1 to 1, y up.
  void SetStick(Vector2 stick);

 private:
  _SDL_Joystick* joystick_ = nullptr;
  int deviceIndex_ = -1;
  bool subsystem_ = false;
  std::string problem_;
};

}  // namespace platform
