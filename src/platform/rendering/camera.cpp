/*
 * Picks the main camera and converts between world space and screen pixels. Both directions share
 * the projection times view matrix, inverted for the ray and applied directly for the point, so
 * they match only when given the same screen size.
 */
#include "platform/rendering/camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"
#include "platform/interface/input.h"

namespace platform {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float facing = glm::dot(ray.direction, normal);
  if (std::abs(facing) < 1e-6f) {
    enter = 0;
    return false;
  }
  // Putting origin + t * direction into the plane equation and solving for t: with plane y = 0,
  // origin y = 10 and a ray straight down, facing is -1 and enter is 10.
  enter = -(glm::dot(ray.origin, normal) + distance) / facing;
  return enter > 0;
}

Camera* Camera::Main() {
  Camera* first = nullptr;
  for (auto& object : Engine::Current().world().objects()) {
    if (!object->IsAlive() || !object->activeInHierarchy()) continue;
    Camera* camera = object->GetComponent<Camera>();
    if (camera == nullptr || !camera->enabled()) continue;
    // A tagged camera wins even when an untagged one was met earlier.
    if (object->tag == "MainCamera") return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

glm::mat4 Camera::ViewMatrix() const { return glm::inverse(transform().LocalToWorld()); }

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const { return ScreenPointToRay(screenPoint, Input::ScreenSize()); }

Ray Camera::ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const {
  // Maps pixels to -1..1: x = 200 on an 800 wide screen gives -0.5.
  Vector2 ndc = screenPoint / screenSize * 2.0f - 1.0f;
  glm::mat4 inverse = glm::inverse(ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  // Dividing by w undoes the perspective; the near and far points then span the ray.
  Vector3 from = Vector3(nearPoint) / nearPoint.w;
  Vector3 to = Vector3(farPoint) / farPoint.w;
  return {from, glm::normalize(to - from)};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 screenSize) const {
  glm::vec4 clip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix() * glm::vec4(world, 1);
  Vector3 ndc = Vector3(clip) / clip.w;
  Vector2 screen = (Vector2(ndc) + 1.0f) * 0.5f * screenSize;
  return {screen.x, screen.y, clip.w};
}

}  // namespace platform
