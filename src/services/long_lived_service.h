#pragma once
// The rule every long-lived service follows in its creation step: the first copy stores itself
// and survives every scene load; a later copy (its scene loaded again) removes its own object
// and does nothing else. Returns whether `self` is the one live copy.
#include "platform/objects/game_object.h"
#include "platform/objects/object.h"
#include "platform/objects/scene.h"

template <class Service>
bool ClaimLongLivedInstance(Service& self, platform::Handle<Service>& instance) {
  Service* existing = instance.Get();
  if (existing != nullptr && existing != &self) {
    platform::Destroy(self.gameObject());
    return false;
  }
  instance = &self;
  platform::DontDestroyOnLoad(self.gameObject());
  return true;
}
