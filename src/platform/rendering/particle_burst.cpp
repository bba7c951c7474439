#include "platform/rendering/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/objects/game_object.h"
#include "platform/objects/time.h"

namespace platform {

BurstSettings ParticleBurst::Defaults(BurstKind kind) {
  switch (kind) {
    case BurstKind::Sparks:
      return {.count = 26,
              .speed = 5.5f,
              .lifetime = 0.5f,
              .size = 0.18f,
              .endSize = 0.3f,
              .color = {1.0f, 0.82f, 0.35f, 1},
              .gravity = 9.0f,
              .drag = 2.0f};
    case BurstKind::Smoke:
      return {.count = 14,
              .speed = 1.1f,
              .lifetime = 1.3f,
              .size = 0.45f,
              .endSize = 2.2f,
              .color = {0.56f, 0.6f, 0.66f, 0.55f},
              .gravity = -0.6f,
              .drag = 1.6f,
              .rise = 0.4f,
              .flatten = 0.5f,
              .additive = false};
    case BurstKind::Strike:
      return {.count = 12,
              .speed = 7.0f,
              .lifetime = 0.28f,
              .size = 0.24f,
              .endSize = 0.2f,
              .color = {0.7f, 0.95f, 1.0f, 1},
              .drag = 6.0f};
    case BurstKind::Death:
      return {.count = 32,
              .speed = 3.6f,
              .lifetime = 0.95f,
              .size = 0.3f,
              .endSize = 0.35f,
              .color = {0.45f, 0.88f, 0.38f, 0.9f},
              .gravity = 4.0f,
              .drag = 2.2f,
              .rise = 0.8f,
              .additive = false};
    case BurstKind::Healing:
      return {.count = 18,
              .speed = 1.3f,
              .lifetime = 1.2f,
              .size = 0.2f,
              .endSize = 0.55f,
              .color = {0.42f, 1.0f, 0.58f, 1},
              .gravity = -1.6f,
              .drag = 0.6f,
              .rise = 0.9f,
              .flatten = 0.2f};
  }
  return {};
}

float ParticleBurst::SizeOf(const Particle& particle) const {
  float t = particle.age / particle.lifetime;
  return settings.size * (1 + (settings.endSize - 1) * t);
}

float ParticleBurst::AlphaOf(const Particle& particle) {
  float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // A quick swell, then a long fade, so nothing pops in or out.
  float fadeIn = std::min(1.0f, t * 10);
  return fadeIn * (1 - t) * (1 - t);
}

void ParticleBurst::OnStart() {
  const ObjectId id = Id();
  seed_ = (uint64_t{id.slot} << 32 | id.generation) * 0x9E3779B97F4A7C15ULL + Time::FrameCount();
  const Vector3 origin = transform().position();
  const float lifetime = std::min(settings.lifetime, kMaxLifetime);
  particles_.clear();
  for (int i = 0; i < settings.count; ++i) {
    Vector3 direction = NextDirection();
    float speed = settings.speed * (0.67f + 0.66f * NextUnit());
    particles_.push_back({origin, direction * speed + Vector3(0, settings.rise, 0), 0,
                          lifetime * (0.75f + 0.25f * NextUnit()), 0.7f + 0.3f * NextUnit()});
  }
  emitted_ = true;
}

void ParticleBurst::OnFrame() {
  const float dt = Time::DeltaTime();
  if (dt <= 0) return;
  const float slow = 1 / (1 + settings.drag * dt);
  for (Particle& particle : particles_) {
    particle.age += dt;
    particle.velocity.y -= settings.gravity * dt;
    particle.velocity *= slow;
    particle.position += particle.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

float ParticleBurst::NextUnit() {
  // SplitMix64: small, and enough for where sparks fly.
  uint64_t z = (seed_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

Vector3 ParticleBurst::NextDirection() {
  float y = 2 * NextUnit() - 1;
  float angle = 2 * std::numbers::pi_v<float> * NextUnit();
  float ring = std::sqrt(std::max(0.0f, 1 - y * y));
  Vector3 direction(ring * std::cos(angle), y * settings.flatten, ring * std::sin(angle));
  float length = glm::length(direction);
  return length > 1e-5f ? direction / length : Vector3(0, 1, 0);
}

}  // namespace platform
