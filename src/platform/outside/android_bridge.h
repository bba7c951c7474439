#pragma once
// The part of the Android Java bridge the game uses: the package manager's list of installed
// apps, read entry by entry as the Java side hands it out (count, then the name at each index).
// Offers: on desktop there is no package manager, so the list is the one set from the
// configuration (empty unless configured), which is also how tests pretend an app is installed.
// Limits: main thread only; names only, nothing else of a package.
#include <string>
#include <vector>

namespace platform {

class AndroidBridge {
 public:
  static int InstalledPackageCount();
  // The package name at `index`; empty outside the list.
  static std::string InstalledPackageName(int index);
  static void SetInstalledPackages(std::vector<std::string> packageNames);
};

}  // namespace platform
