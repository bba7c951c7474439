#pragma once
// A glowing ribbon behind a moving object. Each frame it records where its object is; the
// renderer draws a camera-facing strip through those points, fading out with their age, with
// additive light so it glows.
// Copies made from a template take the template's colour, time and width, not its points.
// Relies on: scaled game time, so a paused game holds its trails still.
// Limits: at most kMaxPoints points; a point is kept only once the object moved far enough.
#include <cstddef>
#include <deque>

#include "platform/objects/behaviour.h"
#include "platform/objects/math.h"

namespace platform {

class TrailRenderer : public Behaviour {
 public:
  static constexpr std::size_t kMaxPoints = 64;

  struct Point {
    Vector3 position;
    double born;  // scaled game time
  };

  TrailRenderer() = default;
  TrailRenderer(const TrailRenderer& other)
      : Behaviour(other),
        time(other.time),
        width(other.width),
        minVertexDistance(other.minVertexDistance),
        color_(other.color_) {}

  float time = 0.25f;  // seconds a point lives
  float width = 0.12f;
  float minVertexDistance = 0.04f;

  Color color() const { return color_; }
  void SetColor(Color value) { color_ = value; }

  // Oldest first; the renderer adds the object's current place as the newest.
  const std::deque<Point>& points() const { return points_; }
  void Clear() { points_.clear(); }

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Record();

  Color color_{1, 1, 1, 1};
  std::deque<Point> points_;
};

}  // namespace platform
