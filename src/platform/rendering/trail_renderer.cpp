#include "platform/rendering/trail_renderer.h"

#include <glm/geometric.hpp>

#include "platform/objects/time.h"
#include "platform/objects/transform.h"

namespace platform {

void TrailRenderer::OnEnable() {
  // An object taken back from a pool must not draw a streak from where it was before; nor a copy
  // from the template's place, where it is enabled before its maker moves it: the first point
  // is taken on the first frame.
  points_.clear();
}

void TrailRenderer::OnFrame() { Record(); }

void TrailRenderer::Record() {
  const double now = Time::SinceStart();
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  const Vector3 here = transform().position();
  if (!points_.empty() && glm::distance(points_.back().position, here) < minVertexDistance) return;
  points_.push_back({here, now});
  if (points_.size() > kMaxPoints) points_.pop_front();
}

}  // namespace platform
