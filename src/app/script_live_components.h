#pragma once
// The components of one kind on live scene objects, in the order the objects were made, so two
// dumps of the same run list them alike.
#include <algorithm>
#include <vector>

#include "platform/objects/game_object.h"
#include "platform/objects/world.h"

namespace script {

class ScriptLiveComponents {
 public:
  template <class T>
  static std::vector<const T*> Of(const platform::World& world) {
    std::vector<const platform::GameObject*> objects;
    for (const auto& object : world.objects())
      if (object->IsAlive()) objects.push_back(object.get());
    std::sort(objects.begin(), objects.end(), [](const platform::GameObject* a, const platform::GameObject* b) {
      return a->creationOrder() < b->creationOrder();
    });
    std::vector<const T*> found;
    for (const platform::GameObject* object : objects)
      for (const auto& component : object->components())
        if (const T* wanted = dynamic_cast<const T*>(component.get())) found.push_back(wanted);
    return found;
  }
};

}  // namespace script
