#pragma once
// What the renderer draws, as components any scene can carry headless or with a window:
// meshes with materials (mesh_renderer.h), trails (trail_renderer.h), particle bursts
// (particle_burst.h), the sun (Light) and the scene's ambient light and floor (RenderSettings).
// RenderQueue gathers, once per frame, everything that is live, active and enabled, in the order
// it is drawn; the GL renderer draws from it and tests read it without a GPU.
// Limits: one directional light (the first found); without one the scene has a soft default sun.
#include <vector>

#include "platform/objects/component.h"
#include "platform/objects/math.h"
#include "platform/rendering/mesh_renderer.h"
#include "platform/rendering/particle_burst.h"
#include "platform/rendering/trail_renderer.h"

namespace platform {

class Canvas;
class GameObject;
class World;

// A directional light shining along its object's forward direction.
class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1};
  float intensity = 1.0f;
  Vector3 direction() const;
};

// The scene's light from everywhere, and where soft shadows fall.
class RenderSettings : public Component {
 public:
  Color ambientLight{0.42f, 0.47f, 0.58f, 1};  // from the sky, above
  Color ambientGround{0.25f, 0.22f, 0.2f, 1};  // bounced from the floor, below
  // Height of the floor where no shadow-receiving renderer lies under an object.
  float floorHeight = 0;
  float shadowStrength = 0.5f;    // darkness right under an object on the floor
  float shadowFadeHeight = 4.0f;  // above the floor by this much an object casts none

  // What a scene without settings of its own looks like.
  static const RenderSettings& Defaults();
};

// A soft round shadow lying flat on the floor.
struct ShadowDisc {
  Vector3 center;
  float radius;
  float alpha;
};

struct CanvasDraw {
  const Canvas* canvas;
  // The canvas's objects that show something, parents before children, siblings in order.
  std::vector<const GameObject*> elements;
};

class RenderQueue {
 public:
  static RenderQueue Collect(const World& world);

  const Light* light = nullptr;
  const RenderSettings* settings = nullptr;
  std::vector<const MeshRenderer*> meshes;
  std::vector<const MeshRenderer*> shadowReceivers;
  std::vector<const TrailRenderer*> trails;
  std::vector<const ParticleBurst*> bursts;
  // Screen-space canvases in the interface's draw order (ui.h), world-space ones in creation order.
  std::vector<CanvasDraw> screenCanvases;
  std::vector<CanvasDraw> worldCanvases;

  const RenderSettings& Settings() const { return settings ? *settings : RenderSettings::Defaults(); }
  // One disc under each shadow caster, on the highest receiver below it or else on the floor
  // height; wider, lighter and at last gone as the caster rises.
  std::vector<ShadowDisc> ShadowDiscs() const;

 private:
  void Add(const GameObject& object);
  void AddCanvas(const Canvas& canvas);
};

}  // namespace platform
