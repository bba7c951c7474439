#pragma once
#include <memory>

#include "platform/objects/behaviour.h"
#include "platform/rendering/material.h"
#include "platform/objects/math.h"

// Makes a material's glow pulse between two colours, on the game clock so it rests in a pause.
class VirusGlow : public platform::Behaviour {
 public:
  platform::Color lerpedColor{1, 1, 1, 1};
  platform::Color defaultColor{0, 0, 0, 1};
  platform::Color glowColor{1, 1, 1, 1};
  std::shared_ptr<platform::Material> material;
  float speed = 1;

  // The triangle wave 0 -> 1 -> 0 with a period of 2.
  static float PingPong(double x);

 private:
  void OnFrame() override;
};
