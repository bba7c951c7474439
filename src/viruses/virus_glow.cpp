/*
 * Blends two colours by a triangle wave over game time and writes the result to the material's
 * emission.
 */
#include "viruses/virus_glow.h"

#include <cmath>

#include "platform/objects/time.h"

float VirusGlow::PingPong(double x) {
  // Floor keeps this in [0, 2) for negative x too: 3.5 wraps to 1.5, giving 0.5.
  const double wrapped = x - 2 * std::floor(x / 2);
  return static_cast<float>(1 - std::fabs(wrapped - 1));
}

void VirusGlow::OnFrame() {
  const float t = PingPong(platform::Time::SinceStart() * speed);
  lerpedColor = {defaultColor.r + (glowColor.r - defaultColor.r) * t, defaultColor.g + (glowColor.g - defaultColor.g) * t,
                 defaultColor.b + (glowColor.b - defaultColor.b) * t, defaultColor.a + (glowColor.a - defaultColor.a) * t};
  if (material) material->SetColor(platform::Material::kEmissionColor, lerpedColor);
}
