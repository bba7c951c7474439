#pragma once
// What a player sees of the viruses while a game runs, measured frame by frame: how long after
// PLAY the first virus was on screen, and the longest stretch of running game with none on
// screen (game time; paused time and the revive offer do not count). "On screen" is the main
// camera's view of the virus's body, anywhere on the phone's 540 x 960 screen.
#include <optional>

namespace platform {
class Engine;
}

class VirusWatch {
 public:
  explicit VirusWatch(platform::Engine& engine) : engine_(engine) {}

  // Called after each frame.
  void AfterFrame();

  // Seconds from the first running frame of the first game to its first virus on screen.
  std::optional<double> FirstInView() const { return firstInView_; }
  // The longest run of game seconds with a game running and no virus on screen.
  double LongestEmpty() const { return longestEmpty_; }

 private:
  bool GameRuns() const;
  bool AnyVirusInView() const;

  platform::Engine& engine_;
  std::optional<double> gameStarted_;
  std::optional<double> firstInView_;
  std::optional<double> emptySince_;
  double longestEmpty_ = 0;
};
