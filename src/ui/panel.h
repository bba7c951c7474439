#pragma once
// What each of the game's panels asks of the screen around it while it is shown, said where the
// panel is built, so a new panel brings its rules along: whether its only motion is small (the
// window may then draw at the calm rate) and what the back key does while it is the topmost panel
// shown. Frame pacing and the back key find every panel in the world; no list names them.
#include <functional>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/interface/ui.h"

namespace platform {
class World;
}

// A panel is shown while its canvas is enabled on a live, active object.
bool Shown(const platform::Handle<platform::Canvas>& canvas);

class Panel : public platform::Behaviour {
 public:
  // The canvas that shows and hides the panel, under whichever name the panel gives it.
  platform::Handle<platform::Canvas> panelCanvas;
  // The window may draw at the calm rate while this panel is shown.
  bool calmScreen = false;
  // What the back key does while this is the topmost panel shown; empty: nothing, the panel's own
  // buttons being the way on.
  std::function<void()> back;
  // Losing focus while this is the topmost panel shown presses back, as a running game pauses.
  bool backOnFocusLoss = false;
  // A gamepad's Start presses back while this is the topmost panel shown: it pauses and resumes.
  bool startIsBack = false;

  // Every panel in the world, found once when a scene is set up.
  static std::vector<platform::Handle<Panel>> All(const platform::World& world);
  // The shown panel drawn above the others shown, or nullptr when none is.
  static const Panel* Topmost(const std::vector<platform::Handle<Panel>>& panels);
  static bool AnyCalmShown(const std::vector<platform::Handle<Panel>>& panels);
};
