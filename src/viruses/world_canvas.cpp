/*
 * Moves above its target each frame, then turns to the main camera.
 */
#include "viruses/world_canvas.h"

#include "platform/rendering/camera.h"
#include "platform/objects/transform.h"

void WorldCanvas::OnFrame() {
  if (auto* followed = target.Get()) {
    platform::Vector3 over = followed->transform().position();
    transform().SetPosition({over.x, yPos, over.z});
  }
  // Without a target it still turns, from its last position.
  if (auto* camera = platform::Camera::Main()) transform().LookAt(camera->transform().position());
}
