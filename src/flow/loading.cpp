#include "flow/loading.h"

#include "flow/scene_names.h"
#include "platform/engine.h"

void Loading::OnStart() { StartRoutine(BootRoutine()); }

platform::Routine Loading::BootRoutine() {
  co_await platform::WaitSeconds{timer};
  platform::Engine::Current().scenes().LoadScene(kMainSceneName);
}
