#include "services/firebase_init.h"

#include <optional>
#include <string>

#include "platform/outside/cloud.h"
#include "platform/interface/device.h"
#include "platform/objects/log.h"
#include "platform/outside/network.h"

namespace {

constexpr float kCheckDelaySeconds = 0.5f;
constexpr float kRetrySeconds = 1;

// Runs on the check's worker thread: only the log and the SDK's own default app are touched.
void DependenciesChecked(std::optional<platform::DependencyStatus> status) {
  if (!status) return;  // the task failed without an answer
  if (*status == platform::DependencyStatus::Available) {
    platform::Log::Info("FIREBASE TEST --> Firebase was inited");
    // The first request for the default app is what brings the SDK up.
    platform::Cloud::DefaultApp();
  } else {
    platform::Log::Error("FIREBASE TEST --> Could not resolve all Firebase dependencies: " +
                         std::string(platform::DependencyStatusName(*status)));
  }
}

}  // namespace

void FirebaseInit::OnStart() {
  platform::Device::SetScreenNeverSleeps(true);
  StartRoutine(CheckInternetConnection());
}

platform::Routine FirebaseInit::CheckInternetConnection() {
  co_await platform::WaitSeconds{kCheckDelaySeconds};
  platform::Log::Info("Checking Internet Connection !");
  // The carrier's data counts as much as a local network.
  if (platform::Network::InternetReachability() != platform::NetworkReachability::NotReachable) {
    platform::Log::Info("Internet is Connected !");
    InitializeFirebase();
    co_return;
  }
  platform::Log::Info("Internet is not Connected");
  co_await platform::WaitSeconds{kRetrySeconds};
  StartRoutine(CheckInternetConnection());
}

void FirebaseInit::InitializeFirebase() {
  platform::Log::Info("FIREBASE TEST -->  Initing Firebase");
  platform::Cloud::CheckAndFixDependenciesAsync(DependenciesChecked);
}
