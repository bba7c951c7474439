/*
 * Turns the first finger's movement into steps for BasicPosition, whose physics step does the
 * limiting and gliding.
 */
#include "player/touch_camera_position.h"

#include "platform/interface/input.h"

void TouchCameraPosition::OnFrame() { TouchPosition(); }

void TouchCameraPosition::TouchPosition() {
  if (platform::Input::TouchCount() == 0) return;
  const platform::Touch touch = platform::Input::GetTouch(0);
  if (touch.phase == platform::TouchPhase::Began) firstPoint = {touch.position.x, touch.position.y, 0};
  if (touch.phase == platform::TouchPhase::Moved) {
    secondPoint = {touch.position.x, touch.position.y, 0};
    moveX = FilterValues(secondPoint.x - firstPoint.x);
    MoveRightLeft(sensitivity * moveX);
    moveY = FilterValues(secondPoint.y - firstPoint.y);
    MoveUpDown(-(sensitivity * moveY));
    // Moving the start point along makes each event count only its own step; a drag of 10 then 4
    // pixels adds 10 and 4, not 10 and 14.
    firstPoint = secondPoint;
  }
}

float TouchCameraPosition::FilterValues(float axis) const { return (axis < -0.5f || axis > 0.5f) ? axis : 0.0f; }
