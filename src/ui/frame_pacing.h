#pragma once
#include <vector>

#include "platform/objects/behaviour.h"
#include "ui/panel.h"

// How often the window draws: every frame while a game runs; half as often while game time stands
// still or a calm panel is shown (one whose only motion is small, say its rules). Half the frames
// there look the same to a player and cost half the battery.
class FramePacing : public platform::Behaviour {
 public:
  static constexpr int kCalmFramesPerSecond = 30;

  void OnStart() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  bool CalmScreen() const;

  std::vector<platform::Handle<Panel>> panels_;
};
