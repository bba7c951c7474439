/*
 * Builds the per-frame draw lists from a world and works out where soft shadows fall. Collect
 * gathers the live, active objects, puts them in creation order and runs each through Add, which
 * files the enabled components by a role cached per class; screen canvases join afterwards.
 * ShadowDiscs reads the finished queue, so it needs the mesh, receiver and settings entries in
 * place. The queue holds plain pointers into the world and must not outlive the objects it was
 * collected from.
 */
#include "platform/rendering/render.h"

#include <algorithm>
#include <optional>
#include <typeinfo>
#include <unordered_map>

#include "platform/objects/game_object.h"
#include "platform/interface/ui.h"
#include "platform/objects/world.h"

namespace platform {
namespace {

// What a component is to the queue. Most components are behaviours the queue skips, and a failed
// dynamic_cast walks the whole class tree, so each concrete class is asked once.
enum class DrawRole { None, Mesh, Trail, Burst, Sun, Settings, Canvas, Element };

DrawRole FindRole(const Component* c) {
  if (dynamic_cast<const MeshRenderer*>(c)) return DrawRole::Mesh;
  if (dynamic_cast<const TrailRenderer*>(c)) return DrawRole::Trail;
  if (dynamic_cast<const ParticleBurst*>(c)) return DrawRole::Burst;
  if (dynamic_cast<const Light*>(c)) return DrawRole::Sun;
  if (dynamic_cast<const RenderSettings*>(c)) return DrawRole::Settings;
  if (dynamic_cast<const Canvas*>(c)) return DrawRole::Canvas;
  if (dynamic_cast<const Image*>(c) || dynamic_cast<const RawImage*>(c) || dynamic_cast<const TextLabel*>(c))
    return DrawRole::Element;
  return DrawRole::None;
}

// The queue is collected on the frame's one thread.
DrawRole RoleOf(const Component& component) {
  // Keyed by the address of the dynamic type's type_info, which lasts as long as the program. The
  // map has no lock, so calls from a second thread would race.
  static std::unordered_map<const std::type_info*, DrawRole> known;
  auto [entry, added] = known.try_emplace(&typeid(component), DrawRole::None);
  if (added) entry->second = FindRole(&component);
  return entry->second;
}

bool ShowsSomething(const GameObject& object) {
  for (const auto& component : object.components())
    if (component->enabled() && RoleOf(*component) == DrawRole::Element) return true;
  return false;
}

struct Bounds {
  Vector3 min;
  Vector3 max;
};

// World-space box around the mesh's local box. All eight corners are transformed, because rotation
// moves the extremes to other corners: a box from -1 to 1 in x and z, turned 45 degrees about y,
// reaches about 1.41 on both axes. The mesh must not be null; Add keeps such renderers out of the
// queue.
Bounds WorldBounds(const MeshRenderer& renderer) {
  const glm::mat4 toWorld = renderer.transform().LocalToWorld();
  const Vector3 low = renderer.mesh->boundsMin();
  const Vector3 high = renderer.mesh->boundsMax();
  // Both ends start at corner 0, so the loop begins at 1. Each bit of the number picks high over
  // low on one axis: 5 is high x, low y, high z.
  Bounds bounds{Vector3(toWorld * glm::vec4(low, 1)), Vector3(toWorld * glm::vec4(low, 1))};
  for (int corner = 1; corner < 8; ++corner) {
    Vector3 local((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
    Vector3 world(toWorld * glm::vec4(local, 1));
    bounds.min = glm::min(bounds.min, world);
    bounds.max = glm::max(bounds.max, world);
  }
  return bounds;
}

// Looks from straight above: height is left to the caller, and a point on the edge counts as
// covered.
bool Covers(const Bounds& below, Vector3 point) {
  return point.x >= below.min.x && point.x <= below.max.x && point.z >= below.min.z && point.z <= below.max.z;
}

// Resting objects touch their floor only up to rounding.
constexpr float kRestSlack = 0.05f;
// Lifts a disc off its floor so that the two never fight over depth.
constexpr float kShadowLift = 0.01f;

}  // namespace

Vector3 Light::direction() const { return transform().forward(); }

const RenderSettings& RenderSettings::Defaults() {
  static const RenderSettings defaults;
  return defaults;
}

std::vector<ShadowDisc> RenderQueue::ShadowDiscs() const {
  const RenderSettings& look = Settings();
  std::vector<Bounds> floors;
  for (const MeshRenderer* receiver : shadowReceivers) floors.push_back(WorldBounds(*receiver));
  std::vector<ShadowDisc> discs;
  for (const MeshRenderer* caster : meshes) {
    if (!caster->castShadow) continue;
    const Bounds body = WorldBounds(*caster);
    const Vector3 center = (body.min + body.max) * 0.5f;
    // Stays empty until a receiver qualifies, since any number, 0 included, could be a real floor
    // height.
    std::optional<float> floor;
    for (std::size_t i = 0; i < floors.size(); ++i) {
      // floors runs parallel to shadowReceivers, so one index serves both. A caster is never its
      // own floor, and a receiver whose top is above the caster's underside by more than the slack
      // is not below it.
      if (shadowReceivers[i] == caster || !Covers(floors[i], center) || floors[i].max.y > body.min.y + kRestSlack)
        continue;
      floor = std::max(floor.value_or(floors[i].max.y), floors[i].max.y);
    }
    const float floorY = floor.value_or(look.floorHeight);
    if (body.max.y < floorY) continue;
    // A body sunk slightly into its floor counts as height 0, which keeps fade from exceeding 1.
    const float height = std::max(body.min.y - floorY, 0.0f);
    // With the default fade height of 4, a caster 1 above its floor gets fade 0.75: its alpha is
    // 0.5 * 0.75 = 0.375 and its radius factor 1.2 + 0.6 * 0.25 = 1.35. A fade height of 0 or less
    // turns shadows off and avoids the division.
    const float fade = look.shadowFadeHeight > 0 ? 1 - height / look.shadowFadeHeight : 0;
    if (fade <= 0) continue;
    const float radius = 0.5f * std::max(body.max.x - body.min.x, body.max.z - body.min.z);
    discs.push_back(
        {{center.x, floorY + kShadowLift, center.z}, radius * (1.2f + 0.6f * (1 - fade)), look.shadowStrength * fade});
  }
  return discs;
}

RenderQueue RenderQueue::Collect(const World& world) {
  std::vector<const GameObject*> live;
  for (const auto& object : world.objects())
    if (object->IsAlive() && object->activeInHierarchy()) live.push_back(object.get());
  // Add keeps the first light and settings it meets, so this order decides which ones win as well
  // as how meshes are drawn.
  std::sort(live.begin(), live.end(), [](auto* a, auto* b) { return a->creationOrder() < b->creationOrder(); });
  RenderQueue queue;
  for (const GameObject* object : live) queue.Add(*object);
  // The pointer hits screen canvases in this same order, so what is on top takes the tap.
  for (const Canvas* canvas : UiSystem::ScreenCanvasesInDrawOrder(world)) queue.AddCanvas(*canvas);
  return queue;
}

void RenderQueue::Add(const GameObject& object) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    const Component* c = component.get();
    switch (RoleOf(*c)) {
      case DrawRole::Mesh: {
        const auto* mesh = static_cast<const MeshRenderer*>(c);
        // A renderer without a mesh enters neither list; ShadowDiscs dereferences the mesh of
        // every entry.
        if (!mesh->mesh) break;
        meshes.push_back(mesh);
        if (mesh->receiveShadows) shadowReceivers.push_back(mesh);
        break;
      }
      case DrawRole::Trail: trails.push_back(static_cast<const TrailRenderer*>(c)); break;
      case DrawRole::Burst:
        if (const auto* burst = static_cast<const ParticleBurst*>(c); !burst->particles().empty())
          bursts.push_back(burst);
        break;
      case DrawRole::Sun:
        if (light == nullptr) light = static_cast<const Light*>(c);
        break;
      case DrawRole::Settings:
        if (settings == nullptr) settings = static_cast<const RenderSettings*>(c);
        break;
      case DrawRole::Canvas:
        // Screen-space canvases are skipped here because Collect adds them itself; taking them
        // here too would draw them twice.
        if (const auto* canvas = static_cast<const Canvas*>(c);
            canvas->mode == CanvasMode::WorldSpace && UiSystem::IsVisible(object))
          AddCanvas(*canvas);
        break;
      // Elements reach the queue through AddCanvas, under the canvas they belong to.
      case DrawRole::Element:
      case DrawRole::None: break;
    }
  }
}

void RenderQueue::AddCanvas(const Canvas& canvas) {
  CanvasDraw draw{&canvas, {}};
  for (const GameObject* element : UiSystem::ElementsInDrawOrder(canvas))
    if (ShowsSomething(*element)) draw.elements.push_back(element);
  // A canvas with nothing to show leaves no entry, so a queued canvas has at least one element.
  if (draw.elements.empty()) return;
  (canvas.mode == CanvasMode::ScreenSpace ? screenCanvases : worldCanvases).push_back(std::move(draw));
}

}  // namespace platform
