/*
 * Looks up a button by object name, walking canvases and their elements from the last drawn to the
 * first, so that what lies on top is found first. When nothing can be pressed, a second look over
 * the whole world picks the wording of the refusal.
 */
#include "app/script_button_finder.h"

#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

namespace script {

std::variant<platform::Handle<platform::Button>, std::string> ScriptButtonFinder::Find(const platform::World& world,
                                                                                      const std::string& name) {
  bool lockedOne = false;
  auto canvases = platform::UiSystem::ScreenCanvasesInDrawOrder(world);
  for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
    auto elements = platform::UiSystem::ElementsInDrawOrder(**canvas);
    for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
      if ((*element)->name != name) continue;
      platform::Button* button = EnabledButton(**element);
      if (button == nullptr) continue;
      if (button->interactable) return platform::Handle<platform::Button>(button);
      // A locked button does not end the search: an interactable one of the same name further down
      // still wins.
      lockedOne = true;
    }
  }
  if (lockedOne) return "button " + name + " is not interactable";
  if (ExistsHidden(world, name)) return "button " + name + " is hidden";
  return "no button named " + name;
}

platform::Button* ScriptButtonFinder::EnabledButton(const platform::GameObject& object) {
  platform::Button* button = object.GetComponent<platform::Button>();
  return button != nullptr && button->enabled() ? button : nullptr;
}

// Called after the visible search has failed, so any live object found here with that name and a
// button is one that search passed over.
bool ScriptButtonFinder::ExistsHidden(const platform::World& world, const std::string& name) {
  for (const auto& object : world.objects())
    if (object->IsAlive() && object->name == name && object->GetComponent<platform::Button>() != nullptr) return true;
  return false;
}

}  // namespace script
