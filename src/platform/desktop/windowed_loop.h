#pragma once
// The real-time frame loop for a window.
// Offers: RunWindowed, which runs frames with the real time each one took until the window is
// closed, capping the rate by sleeping what is left of the frame (vsync may pace it already),
// at the lower of the loop's cap and the engine's frame-rate limit;
// it can stop after a number of frames, or write a screenshot of one frame and stop. Frames
// count from 1, and the first one is passed one frame period.
// Returns 0, or 1 after one line on stderr when a requested screenshot was not written.
// Relies on: SdlBackend for input, drawing and the screenshot. Limits: main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

class Engine;
class SdlBackend;

struct LoopOptions {
  int fpsCap = 60;  // 0: no cap of our own
  std::optional<uint64_t> maxFrames{};
  std::string screenshotPath{};  // empty: none
  uint64_t screenshotFrame = 1;
  std::function<void()> beforeFrame{};  // a player of our own (the bot) acts here
};

// `backend` is the one the engine was made with.
int RunWindowed(Engine& engine, SdlBackend& backend, const LoopOptions& options);

}  // namespace platform
