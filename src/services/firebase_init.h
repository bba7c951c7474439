#pragma once
#include "platform/objects/behaviour.h"
#include "platform/objects/routine.h"

// Brings up the cloud-services SDK once the device is online: keeps the screen awake, checks
// for a connection every 1.5 seconds of game time until there is one, then runs the SDK's
// dependency check once and logs its outcome. The game sends nothing through the SDK.
class FirebaseInit : public platform::Behaviour {
 public:
  // Timed routine: one connection check; without a connection it starts the next one.
  platform::Routine CheckInternetConnection();
  void InitializeFirebase();

 private:
  void OnStart() override;
};
