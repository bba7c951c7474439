/*
 * Turns a burst kind into a fixed set of particle settings. A field a preset does not name keeps
 * its BurstSettings default, so changing a default there also changes the presets that leave it
 * out. Named fields must stay in the order the struct declares them.
 */
#include "scenes/burst_presets.h"

platform::BurstSettings BurstPreset(BurstKind kind) {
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
    // Negative gravity, as in Healing, acts opposite to that of Sparks and Death; size grows
    // almost fivefold, 0.45 to 2.2.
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
    // The fastest and shortest burst, and the one that shrinks; strong drag cuts its reach below
    // 7.0 x 0.28, about 2.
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
  // Reached only by a value outside the cases above, which gets plain defaults.
  return {};
}
