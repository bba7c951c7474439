#pragma once
// Behaviours: components that the frame loop steps. On top of the component life cycle they get
// before-first-frame, frame, physics step and contact steps, and they own timed routines.
#include <string>

#include "platform/objects/component.h"
#include "platform/objects/routine.h"

namespace platform {

// What a contact step tells a behaviour about the body it began to touch.
struct Contact {
  Handle<GameObject> other;
  std::string otherTag;
};

class Behaviour : public Component {
 public:
  // Runs the routine at once up to its first wait; it then belongs to this behaviour and stops
  // when this behaviour's object is destroyed or deactivated. Refused on an inactive object.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle routine);
  void StopAllRoutines();

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& other) : Component(other) {}

  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnContact(const Contact&) {}

 private:
  friend class World;
  bool started_ = false;
};

}  // namespace platform
