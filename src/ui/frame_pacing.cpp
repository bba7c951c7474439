/*
 * Sets the engine's frame limit anew each frame from the game clock and the panels found at start.
 */
#include "ui/frame_pacing.h"

#include "platform/objects/engine.h"
#include "platform/objects/game_object.h"
#include "platform/objects/time.h"
#include "platform/objects/world.h"

void FramePacing::OnStart() { panels_ = Panel::All(gameObject().world()); }

void FramePacing::OnFrame() {
  platform::Engine::Current().SetFrameRateLimit(CalmScreen() ? kCalmFramesPerSecond : 0);
}

// The limit belongs to the engine and would otherwise outlast this object's work.
void FramePacing::OnDisable() { platform::Engine::Current().SetFrameRateLimit(0); }

bool FramePacing::CalmScreen() const {
  return platform::Time::TimeScale() == 0 || Panel::AnyCalmShown(panels_);
}
