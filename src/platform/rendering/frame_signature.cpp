/*
 * Condenses what a frame is drawn from into 64-bit hashes, so that unchanged inputs give an
 * unchanged value. Of covers the whole frame: it looks for a screen element that hides everything
 * beneath it and hashes from there up, or else walks the view, meshes, effects and both kinds of
 * canvas. The other entry points hash one piece each through the same Add helpers. Each call
 * starts a fresh Hasher, and the order of feeding is part of the result, so the helpers must feed
 * their values in a fixed order.
 */
#include "platform/rendering/frame_signature.h"

#include <cstring>
#include <string>

#include "platform/rendering/camera.h"
#include "platform/objects/game_object.h"
#include "platform/rendering/material.h"
#include "platform/rendering/render.h"
#include "platform/objects/transform.h"
#include "platform/interface/ui.h"

namespace platform {
namespace {

// FNV-1a over the bytes of each value, in the order they are fed.
class Hasher {
 public:
  uint64_t value() const { return value_; }

  void Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Multiplying after each xor makes the position of a byte count, so swapping two different
    // values normally changes the result.
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the object. A type with padding or with pointers to its content needs
  // its own overload, and 0.0f and -0.0f count as different values.
  template <class Plain>
  void Add(const Plain& plain) {
    Bytes(&plain, sizeof plain);
  }
  void Add(const std::string& text) {
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
    // differs from "a" then "bc".
    Add(text.size());
    Bytes(text.data(), text.size());
  }
  void Add(const Color& color) { Add(glm::vec4(color.r, color.g, color.b, color.a)); }
  // A picture by identity and version: the renderer uploads it again when either changes.
  void AddTexture(const Texture* texture) {
    // The flag keeps an absent texture distinct from a present one; the null case feeds nothing
    // more.
    Add(texture != nullptr);
    if (texture == nullptr) return;
    Add(texture->Id().slot);
    Add(texture->Id().generation);
    Add(texture->version());
  }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

void AddMaterial(Hasher& hash, const Material* material) {
  hash.Add(material != nullptr);
  if (material == nullptr) return;
  hash.Add(material->color());
  hash.Add(material->GetColor(Material::kEmissionColor));
  hash.AddTexture(material->mainTexture().get());
  hash.AddTexture(material->GetTexture(Material::kEmissionMap).get());
}

void AddMesh(Hasher& hash, const MeshRenderer& renderer) {
  // The mesh counts by its id, not by its vertices, and a missing mesh feeds a default id so the
  // sequence keeps its shape.
  hash.Add(renderer.mesh ? renderer.mesh->Id() : ObjectId{});
  hash.Add(renderer.transform().LocalToWorld());
  AddMaterial(hash, renderer.material.get());
}

void AddMeshes(Hasher& hash, const RenderQueue& queue) {
  // The count marks where the meshes end and the shadow discs begin.
  hash.Add(queue.meshes.size());
  for (const MeshRenderer* renderer : queue.meshes) AddMesh(hash, *renderer);
  for (const ShadowDisc& disc : queue.ShadowDiscs()) hash.Add(disc);
}

// The camera, the light and the ambient colours: what every lit pixel depends on.
void AddView(Hasher& hash, const RenderQueue& queue, const Camera* camera, Vector2 viewport) {
  hash.Add(camera != nullptr);
  if (camera != nullptr) {
    hash.Add(camera->ViewMatrix());
    hash.Add(camera->ProjectionMatrix(viewport.x / viewport.y));
    hash.Add(camera->backgroundColor);
  }
  hash.Add(queue.light != nullptr);
  if (queue.light != nullptr) {
    hash.Add(queue.light->direction());
    hash.Add(queue.light->color);
    hash.Add(queue.light->intensity);
  }
  const RenderSettings& look = queue.Settings();
  hash.Add(look.ambientLight);
  hash.Add(look.ambientGround);
}

// Whether the trail makes a ribbon this frame: two points at least, its object counting as one.
bool DrawsRibbon(const TrailRenderer& trail) {
  const auto& points = trail.points();
  if (trail.time <= 0 || points.empty()) return false;
  // A single point makes a ribbon only once the object has left it: 0.5 units away counts, while
  // an object resting on its last point does not.
  return points.size() >= 2 || glm::distance(points.back().position, trail.transform().position()) > 1e-4f;
}

void AddTrail(Hasher& hash, const TrailRenderer& trail) {
  hash.Add(trail.transform().position());
  hash.Add(trail.color());
  hash.Add(glm::vec2(trail.time, trail.width));
  for (const TrailRenderer::Point& point : trail.points()) {
    hash.Add(point.position);
    hash.Add(point.born);
  }
}

void AddParticle(Hasher& hash, const ParticleBurst& burst, const ParticleBurst::Particle& particle) {
  hash.Add(particle.position);
  // Size and alpha are fed as computed for this moment, so a particle needs no game time in the
  // hash, unlike a trail.
  hash.Add(glm::vec3(burst.SizeOf(particle), ParticleBurst::AlphaOf(particle), particle.brightness));
}

void AddEffects(Hasher& hash, const RenderQueue& queue, double gameTime) {
  bool ribbons = false;
  for (const TrailRenderer* trail : queue.trails) {
    // Skipping idle trails matters beyond their own data: one counted ribbon brings in gameTime,
    // which changes the hash whenever the clock moves.
    if (!DrawsRibbon(*trail)) continue;
    ribbons = true;
    AddTrail(hash, *trail);
  }
  // Ribbons fade with their points' age.
  if (ribbons) hash.Add(gameTime);
  for (const ParticleBurst* burst : queue.bursts) {
    hash.Add(burst->settings.color);
    hash.Add(burst->settings.additive);
    for (const ParticleBurst::Particle& particle : burst->particles()) AddParticle(hash, *burst, particle);
  }
}

void AddElement(Hasher& hash, const GameObject& element) {
  for (const auto& component : element.components()) {
    // A disabled component feeds nothing, so changing its fields leaves the hash alone.
    if (!component->enabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(component.get())) {
      hash.AddTexture(image->texture.get());
      hash.Add(image->color);
      hash.Add(glm::vec2(image->cornerRadius, image->preserveAspect ? 1 : 0));
      // A FilledImage is also an Image, so it is tested inside this branch; a later else-if would
      // never be reached.
      if (const auto* filled = dynamic_cast<const FilledImage*>(image)) {
        hash.Add(filled->fillMethod);
        hash.Add(filled->fillAmount());
      }
    } else if (const auto* raw = dynamic_cast<const RawImage*>(component.get())) {
      hash.AddTexture(raw->texture.get());
      hash.Add(raw->color);
    } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
      hash.Add(label->text);
      hash.Add(glm::vec3(label->fontSize, label->outlineWidth, label->bold ? 1 : 0));
      hash.Add(label->color);
      hash.Add(label->outlineColor);
      hash.Add(label->alignment);
    } else if (const auto* button = dynamic_cast<const Button*>(component.get())) {
      // The resulting tint is fed, not the button's state, so a state change that leaves the tint
      // alone keeps the hash.
      hash.Add(button->CurrentTint());
    } else if (const auto* rect = dynamic_cast<const UiRect*>(component.get())) {
      hash.Add(rect->sizeDelta);
      hash.Add(rect->pivot);
    }
  }
  // A caption takes the tint of the button it belongs to.
  const Transform* parent = element.transform().parent();
  const Button* owner = parent ? parent->gameObject().GetComponent<Button>() : nullptr;
  if (owner != nullptr && owner->enabled()) hash.Add(owner->CurrentTint());
}

// A plain opaque picture over the whole screen hides everything drawn before it.
bool HidesWhatIsBeneath(const GameObject& element, Vector2 viewport) {
  const Image* image = element.GetComponent<Image>();
  // A texture or an alpha below 1 could let something show through, so either rules the element
  // out.
  if (image == nullptr || !image->enabled() || image->texture != nullptr || image->color.a < 1) return false;
  // A partly filled image or rounded corners may leave pixels uncovered.
  if (dynamic_cast<const FilledImage*>(image) != nullptr || image->cornerRadius > 0) return false;
  const std::optional<Rect> rect = UiSystem::ScreenRect(element, viewport);
  // On an 800 by 600 viewport a rect from (0, 0) to (800, 600) covers, as does a larger one, but
  // one starting at x = 1 does not.
  return rect && rect->min.x <= 0 && rect->min.y <= 0 && rect->max.x >= viewport.x && rect->max.y >= viewport.y;
}

void AddScreenElements(Hasher& hash, const RenderQueue& queue, Vector2 viewport, FrameSignature::Cover from) {
  for (std::size_t c = from.canvas; c < queue.screenCanvases.size(); ++c) {
    const CanvasDraw& canvas = queue.screenCanvases[c];
    hash.Add(canvas.canvas->referenceSize);
    hash.Add(canvas.elements.size());
    // Only the first canvas visited starts part way. With from at canvas 1, element 2, canvas 0 is
    // skipped, canvas 1 starts at element 2 and canvas 2 at element 0.
    for (std::size_t e = c == from.canvas ? from.element : 0; e < canvas.elements.size(); ++e) {
      const GameObject* element = canvas.elements[e];
      const std::optional<Rect> rect = UiSystem::ScreenRect(*element, viewport);
      // An element without a rect still feeds this flag, then its components.
      hash.Add(rect.has_value());
      if (rect) hash.Add(*rect);
      AddElement(hash, *element);
    }
  }
}

void AddWorldElements(Hasher& hash, const RenderQueue& queue) {
  for (const CanvasDraw& canvas : queue.worldCanvases) {
    hash.Add(canvas.canvas->worldUnitsPerPixel);
    hash.Add(canvas.elements.size());
    for (const GameObject* element : canvas.elements) {
      // World elements are placed by their full matrix, so no viewport is needed here; the camera
      // enters the hash through AddView.
      hash.Add(element->transform().LocalToWorld());
      AddElement(hash, *element);
    }
  }
}

}  // namespace

uint64_t FrameSignature::Of(const RenderQueue& queue, const Camera* camera, Vector2 viewport, double gameTime) {
  Hasher hash;
  hash.Add(viewport);
  // With a cover, nothing beneath it is hashed: the camera or a mesh may move behind a full-screen
  // menu and the value stays the same.
  if (const std::optional<Cover> cover = TopCover(queue, viewport)) {
    AddScreenElements(hash, queue, viewport, *cover);
    return hash.value();
  }
  AddView(hash, queue, camera, viewport);
  AddMeshes(hash, queue);
  AddEffects(hash, queue, gameTime);
  AddWorldElements(hash, queue);
  AddScreenElements(hash, queue, viewport, {});
  return hash.value();
}

std::optional<FrameSignature::Cover> FrameSignature::TopCover(const RenderQueue& queue, Vector2 viewport) {
  // Runs from the last element drawn to the first, so the first hit is the topmost cover. Testing
  // before the decrement lets the unsigned index stop at 0: three canvases are visited as 2, 1, 0,
  // and an empty list not at all.
  for (std::size_t c = queue.screenCanvases.size(); c-- > 0;)
    for (std::size_t e = queue.screenCanvases[c].elements.size(); e-- > 0;)
      if (HidesWhatIsBeneath(*queue.screenCanvases[c].elements[e], viewport)) return Cover{c, e};
  return std::nullopt;
}

uint64_t FrameSignature::OfView(const RenderQueue& queue, const Camera* camera, Vector2 viewport) {
  Hasher hash;
  hash.Add(viewport);
  AddView(hash, queue, camera, viewport);
  return hash.value();
}

uint64_t FrameSignature::OfMesh(const MeshRenderer& renderer) {
  Hasher hash;
  AddMesh(hash, renderer);
  // The flag is fed here and not in AddMesh, so switching it changes this hash but not the one
  // from Of.
  hash.Add(renderer.staticScenery);
  return hash.value();
}

uint64_t FrameSignature::OfShadow(const ShadowDisc& disc) {
  Hasher hash;
  hash.Add(disc);
  return hash.value();
}

uint64_t FrameSignature::OfTrail(const TrailRenderer& trail, double gameTime) {
  Hasher hash;
  AddTrail(hash, trail);
  // Time is fed without asking DrawsRibbon, so the caller gets a new value as time passes even for
  // a trail that draws nothing.
  hash.Add(gameTime);
  return hash.value();
}

uint64_t FrameSignature::OfParticle(const ParticleBurst& burst, const ParticleBurst::Particle& particle) {
  Hasher hash;
  // Colour and blending belong to the burst, yet each particle is hashed alone here and must carry
  // them itself.
  hash.Add(burst.settings.color);
  hash.Add(burst.settings.additive);
  AddParticle(hash, burst, particle);
  return hash.value();
}

uint64_t FrameSignature::OfElement(const GameObject& element, const Canvas& canvas, const glm::mat4& place) {
  Hasher hash;
  // The caller supplies the placement, which stands in for the screen rect or world matrix that
  // the whole-frame walks feed.
  hash.Add(place);
  hash.Add(canvas.alpha);
  AddElement(hash, element);
  return hash.value();
}

uint64_t FrameSignature::OfStillScenery(const RenderQueue& queue, const Camera& camera, Vector2 viewport) {
  Hasher hash;
  hash.Add(viewport);
  AddView(hash, queue, &camera, viewport);
  bool any = false;
  for (const MeshRenderer* renderer : queue.meshes)
    if (renderer->staticScenery) {
      // Only static meshes go in, so a moving mesh leaves this value alone, while any change of
      // view or light alters it.
      AddMesh(hash, *renderer);
      any = true;
    }
  // Zero means there is no static scenery, although the view has been hashed by then.
  return any ? hash.value() : 0;
}

}  // namespace platform
