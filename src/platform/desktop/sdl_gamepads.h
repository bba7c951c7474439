#pragma once
// Gamepads through SDL's game-controller API, plugged in and out while the game runs.
// Offers: Feed, which opens a pad when SDL announces it (those present at start-up are announced
// too), closes it when it goes, and reads its stick and buttons; Write adds this frame's result
// to the input: the left stick as a screen direction out of its dead zone, A confirm, B back,
// Start pause, the d-pad as focus moves that also turn while held left or right. Connections are
// logged ("gamepad: NAME connected" / "... disconnected").
// PumpOwnEvents serves a run without a window, whose backend reads no SDL events: it starts
// SDL's game-controller part itself and takes only the pads' events.
// Limits: main thread only; every pad counts as the one player's.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/interface/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlGamepads {
 public:
  // Of the stick's full travel: a resting stick never drifts the aim.
  static constexpr float kDeadZone = 0.3f;

  SdlGamepads() = default;
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  void BeginFrame();
  void Feed(const SDL_Event& event);
  void PumpOwnEvents();
  void Write(InputState& state) const;
  // Before SDL's game-controller part stops under the pads.
  void CloseAll();

  int Connected() const { return static_cast<int>(pads_.size()); }

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    Vector2 stick{0, 0};  // -1..1, y up
    bool dpadLeft = false;
    bool dpadRight = false;
  };

  void Open(int deviceIndex);
  void Close(int32_t instance);
  void Button(int32_t instance, uint8_t button, bool down);

  std::map<int32_t, Pad> pads_;  // by SDL's instance id
  std::vector<FocusMove> moves_;
  bool confirm_ = false;
  bool back_ = false;
  bool pause_ = false;
  bool ownSubsystem_ = false;
};

}  // namespace platform
