#pragma once
// A player for headless runs (`--bot`): taps where a quick player would, about every quarter of
// a second, through the engine's input like a finger. It starts games, aims at the nearest virus
// (at a pickup when no virus is close), watches the revive video once, and goes on to the next
// game after a pass or a loss, logging one line per finished game:
//   "bot: level N passed in T s" / "bot: level N lost with S points after T s".
#include <optional>
#include <string>

#include "platform/objects/math.h"

namespace platform {
class Engine;
}

class Bot {
 public:
  static constexpr double kReactionSeconds = 0.25;

  explicit Bot(platform::Engine& engine) : engine_(engine) {}
  // Called before each frame; decides at most one tap per reaction time.
  void BeforeFrame();

 private:
  void Decide();
  void Aim();
  void Press(const std::string& buttonName);
  void Tap(platform::Vector2 screenPoint);
  void FinishGame(bool passed);
  std::optional<platform::Vector3> Target() const;

  platform::Engine& engine_;
  double nextDecision_ = 0;
  std::optional<platform::Vector2> releaseAt_;
  std::optional<double> gameStarted_;
};
