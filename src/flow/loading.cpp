/*
 * OnStart hands the wait to a routine, so frames keep running meanwhile.
 */
#include "flow/loading.h"

#include "data/scene_names.h"
#include "platform/objects/scene.h"

void Loading::OnStart() { StartRoutine(BootRoutine()); }

platform::Routine Loading::BootRoutine() {
  co_await platform::WaitSeconds{timer};
  platform::LoadScene(kMainSceneName);
}
