/*
 * Answers package queries from one process-wide list, which starts empty and is replaced whole by
 * SetInstalledPackages.
 */
#include "platform/outside/android_bridge.h"

namespace platform {
namespace {

std::vector<std::string>& Packages() {
  static std::vector<std::string> packages;
  return packages;
}

}  // namespace

int AndroidBridge::InstalledPackageCount() { return static_cast<int>(Packages().size()); }

std::string AndroidBridge::InstalledPackageName(int index) {
  // With two packages, 0 and 1 are valid; -1 and 2 give an empty name.
  if (index < 0 || index >= InstalledPackageCount()) return {};
  return Packages()[static_cast<std::size_t>(index)];
}

void AndroidBridge::SetInstalledPackages(std::vector<std::string> packageNames) { Packages() = std::move(packageNames); }

}  // namespace platform
