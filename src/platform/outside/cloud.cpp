#include "platform/outside/cloud.h"

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// A page without worker threads answers on the main thread, once the caller's turn is over.
constexpr std::launch kCheckLaunch = std::launch::deferred;
void RunChecksSoon() {
  emscripten_async_call([](void*) { Cloud::WaitForChecks(); }, nullptr, 0);
}
#else
constexpr std::launch kCheckLaunch = std::launch::async;
void RunChecksSoon() {}
#endif

struct CloudState {
  std::mutex mutex;
  std::optional<DependencyStatus> answer = DependencyStatus::Available;
  std::unique_ptr<CloudApp> app;
  // Last, so it goes first at exit: its futures wait for workers that may still use the rest.
  std::vector<std::future<void>> checks;
};

CloudState& State() {
  static CloudState state;
  return state;
}

bool IsFinished(const std::future<void>& check) {
  return check.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

void Cloud::CheckAndFixDependenciesAsync(Continuation continuation) {
  CloudState& state = State();
  std::lock_guard lock(state.mutex);
  // Finished workers are collected here, so the list stays as short as the checks in flight.
  std::erase_if(state.checks, IsFinished);
  state.checks.push_back(std::async(kCheckLaunch, [answer = state.answer, continuation = std::move(continuation)] {
    continuation(answer);
  }));
  RunChecksSoon();
}

const CloudApp& Cloud::DefaultApp() {
  CloudState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.app) state.app = std::make_unique<CloudApp>(CloudApp{"[DEFAULT]"});
  return *state.app;
}

bool Cloud::HasDefaultApp() {
  CloudState& state = State();
  std::lock_guard lock(state.mutex);
  return state.app != nullptr;
}

void Cloud::SetLocalCheckAnswer(std::optional<DependencyStatus> answer) {
  CloudState& state = State();
  std::lock_guard lock(state.mutex);
  state.answer = answer;
}

void Cloud::WaitForChecks() {
  CloudState& state = State();
  std::vector<std::future<void>> checks;
  {
    // Waited for outside the lock: a continuation may call DefaultApp, which takes it.
    std::lock_guard lock(state.mutex);
    checks.swap(state.checks);
  }
  for (std::future<void>& check : checks) check.wait();
}

void Cloud::Shutdown() {
  WaitForChecks();
  CloudState& state = State();
  std::lock_guard lock(state.mutex);
  state.app.reset();
  state.answer = DependencyStatus::Available;
}

}  // namespace platform
