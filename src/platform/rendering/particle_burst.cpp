/*
 * Emits all of a burst's particles at once when the behaviour starts, then ages and moves them
 * each frame until none are left. Random draws come from the burst's own seed, which must be set
 * before the first particle is made.
 */
#include "platform/rendering/particle_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/objects/game_object.h"
#include "platform/objects/time.h"

namespace platform {

float ParticleBurst::SizeOf(const Particle& particle) const {
  // Halfway through its life a particle with the default settings is 0.2 x 0.75 = 0.15 across.
  float t = particle.age / particle.lifetime;
  return settings.size * (1 + (settings.endSize - 1) * t);
}

float ParticleBurst::AlphaOf(const Particle& particle) {
  float t = std::clamp(particle.age / particle.lifetime, 0.0f, 1.0f);
  // A quick swell, then a long fade, so nothing pops in or out.
  float fadeIn = std::min(1.0f, t * 10);
  // Peaks at 0.81, a tenth of the way through.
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
  // Dividing instead of subtracting keeps the factor above zero, so with drag a long frame slows a
  // particle but cannot reverse it.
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
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

Vector3 ParticleBurst::NextDirection() {
  float y = 2 * NextUnit() - 1;
  float angle = 2 * std::numbers::pi_v<float> * NextUnit();
  float ring = std::sqrt(std::max(0.0f, 1 - y * y));
  Vector3 direction(ring * std::cos(angle), y * settings.flatten, ring * std::sin(angle));
  float length = glm::length(direction);
  // With `flatten` 0 a nearly vertical direction shrinks to almost nothing; straight up replaces
  // it.
  return length > 1e-5f ? direction / length : Vector3(0, 1, 0);
}

}  // namespace platform
