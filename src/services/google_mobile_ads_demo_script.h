#pragma once
#include "platform/behaviour.h"
#include "platform/object.h"

// The ad service; also picks the arena. A long-lived service.
class GoogleMobileAdsDemoScript : public platform::Behaviour {
 public:
  static inline platform::Handle<GoogleMobileAdsDemoScript> Instance;

  // The scene-list position of the arena to load with the main scene: 2, 3 or 4, equally likely.
  int GetMap();

 private:
  void OnCreate() override;
};
