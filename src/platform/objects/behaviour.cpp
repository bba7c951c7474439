/*
 * Hands routines to the world's scheduler with this behaviour as their owner, which is how
 * StopAllRoutines finds them. Starting on a dead or inactive object logs an error and returns an
 * empty handle.
 */
#include "platform/objects/behaviour.h"

#include "platform/objects/game_object.h"
#include "platform/objects/log.h"
#include "platform/objects/world.h"

namespace platform {

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (!gameObject().IsAlive() || !gameObject().activeInHierarchy()) {
    Log::Error("routine not started: \"" + gameObject().name + "\" is not active");
    return {};
  }
  return gameObject().world().routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle routine) { gameObject().world().routines().Stop(routine); }

void Behaviour::StopAllRoutines() { gameObject().world().routines().StopAll(*this); }

}  // namespace platform
