#pragma once
// The perspective camera. The main camera is the first live, enabled camera on an object tagged
// "MainCamera" (else the first live, enabled camera). Offers the ray through a screen point
// (pixels from the bottom-left corner) and the view and projection the renderer draws with.
#include "platform/objects/component.h"
#include "platform/objects/math.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Plane {
  Vector3 normal;
  float distance;  // the plane holds every p with dot(normal, p) + distance == 0
  Plane(Vector3 inNormal, Vector3 inPoint) : normal(glm::normalize(inNormal)), distance(-glm::dot(normal, inPoint)) {}
  // Where the ray meets the plane, only in front of its origin: false for a parallel ray or a
  // plane behind.
  bool Raycast(const Ray& ray, float& enter) const;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 200.0f;
  Color backgroundColor{0.05f, 0.07f, 0.12f, 1};

  static Camera* Main();

  Ray ScreenPointToRay(Vector2 screenPoint) const;
  Ray ScreenPointToRay(Vector2 screenPoint, Vector2 screenSize) const;
  // Pixels from the bottom-left corner; z is the distance in front of the camera.
  Vector3 WorldToScreenPoint(Vector3 world, Vector2 screenSize) const;
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
};

}  // namespace platform
