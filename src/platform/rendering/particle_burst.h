#pragma once
// One-shot bursts of soft particles, their look given by their settings. The burst is emitted
// when the behaviour starts, from its object's position in the world, and then moves on scaled
// game time (still while the game is paused). The renderer draws the particles as round
// camera-facing blobs, added as light or blended over the scene as the settings say.
// Every particle is gone within kMaxLifetime, whatever the settings ask, so the game may destroy a
// burst's object 1.5 s after it started without cutting any particle short.
// Limits: emission draws on a generator of its own so that effects never shift the game's
// seeded random sequence.
#include <cstdint>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/math.h"

namespace platform {

struct BurstSettings {
  int count = 20;
  float speed = 3;        // metres per second at emission, give or take a third
  float lifetime = 0.6f;  // seconds, the longest; particles live 75-100 % of it
  float size = 0.2f;      // metres across at emission
  float endSize = 0.5f;   // size at the end of life, as a fraction of `size`
  Color color{1, 1, 1, 1};
  float gravity = 0;  // downwards, metres per second squared; negative rises
  float drag = 1;     // fraction of the speed lost per second, roughly
  float rise = 0;     // upwards speed added to every particle at emission
  float flatten = 1;  // scales the vertical part of the emission direction
  bool additive = true;
};

class ParticleBurst : public Behaviour {
 public:
  static constexpr float kMaxLifetime = 1.4f;

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age;
    float lifetime;
    float brightness;  // 0.7-1, so a burst is not one flat colour
  };

  explicit ParticleBurst(BurstSettings burstSettings = {}) : settings(burstSettings) {}
  ParticleBurst(const ParticleBurst& other) : Behaviour(other), settings(other.settings) {}

  // May be changed until the burst starts.
  BurstSettings settings;

  const std::vector<Particle>& particles() const { return particles_; }
  bool Finished() const { return emitted_ && particles_.empty(); }

  // What the renderer draws for a particle at its age: metres across, and opacity.
  float SizeOf(const Particle& particle) const;
  static float AlphaOf(const Particle& particle);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  float NextUnit();
  Vector3 NextDirection();

  std::vector<Particle> particles_;
  bool emitted_ = false;
  uint64_t seed_ = 0;
};

}  // namespace platform
