#pragma once
// Finds the button a script's "press NAME" means: the topmost live, visible, interactable
// button whose object has that name, on a screen-space canvas.
#include <string>
#include <variant>

#include "platform/objects/object.h"
#include "platform/interface/ui.h"

namespace platform {
class World;
}

namespace script {

class ScriptButtonFinder {
 public:
  // The button, or why there is none to press (absent, hidden, not interactable).
  static std::variant<platform::Handle<platform::Button>, std::string> Find(const platform::World& world,
                                                                           const std::string& name);

 private:
  static platform::Button* EnabledButton(const platform::GameObject& object);
  static bool ExistsHidden(const platform::World& world, const std::string& name);
};

}  // namespace script
