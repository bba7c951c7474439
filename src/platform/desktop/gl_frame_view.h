#pragma once
// What every 3D pass needs to know about this frame's camera and screen.
#include "platform/objects/math.h"

namespace platform {

struct GlFrameView {
  glm::mat4 view{1};
  glm::mat4 projection{1};
  glm::mat4 viewProjection{1};
  Vector3 cameraPosition{0, 0, 0};
  Vector3 cameraRight{1, 0, 0};
  Vector3 cameraUp{0, 1, 0};
  Vector3 cameraForward{0, 0, -1};
  Vector2 viewport{1, 1};
  // Screen pixels per world unit for something one unit in front of the camera.
  float pixelsPerUnitAtOne = 1;
  double gameTime = 0;  // scaled, as trails record it
};

}  // namespace platform
