#pragma once
#include "player/basic_position.h"

// A one-finger drag moves the goal of its object; only the first touch counts.
class TouchCameraPosition : public BasicPosition {
 public:
  platform::Vector3 firstPoint{0, 0, 0};
  platform::Vector3 secondPoint{0, 0, 0};
  float sensitivity = 2.5f;
  float moveX = 0;
  float moveY = 0;

  void TouchPosition();
  // Half a pixel of jitter either way, bounds included, reads as no drag.
  float FilterValues(float axis) const;

 private:
  void OnFrame() override;
};
