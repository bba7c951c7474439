#pragma once
// The backend without a window: no input of its own, nothing drawn.
#include "platform/rendering/frame_backend.h"

namespace platform {

class NullBackend : public FrameBackend {
 public:
  void PollInput(InputState& input) override;
  void Draw(Engine&) override {}
  bool QuitRequested() const override { return false; }
};

}  // namespace platform
