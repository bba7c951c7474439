#pragma once
// The cloud-services SDK as the game sees it: the check-and-fix of its dependencies and its
// default app object.
// Offers: CheckAndFixDependenciesAsync runs the check on a worker thread and calls the
// continuation on that same worker with the task's result: a status, or nothing when the task
// failed without one. The desktop SDK has nothing to fix and answers Available; SetLocalCheckAnswer
// makes it answer otherwise (tests, the scripted runner). DefaultApp makes the app object on its
// first call, from any thread. In a web build, where the page has no worker threads, the
// continuation runs on the main thread instead, after the caller's turn (never inside the call).
// Relies on: nothing of the engine. A continuation runs off the main thread, so it may touch only
// what is thread-safe: the log and DefaultApp.
// Limits: one process-wide list of workers; WaitForChecks and Shutdown block until they are done.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The first value means every dependency is there; each other one names why the SDK cannot run.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

std::string_view DependencyStatusName(DependencyStatus status);

struct CloudApp {
  std::string name;
};

class Cloud {
 public:
  using Continuation = std::function<void(std::optional<DependencyStatus>)>;

  static void CheckAndFixDependenciesAsync(Continuation continuation);
  static const CloudApp& DefaultApp();
  static bool HasDefaultApp();

  // What the check answers from now on: a status, or nothing for a task that fails without one.
  static void SetLocalCheckAnswer(std::optional<DependencyStatus> answer);
  // Blocks until every check started so far has run its continuation.
  static void WaitForChecks();
  // Waits for the checks, drops the default app and puts the answer back to Available.
  static void Shutdown();
};

}  // namespace platform
