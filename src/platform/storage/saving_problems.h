#pragma once
// Why progress cannot be saved, across every store of the run (the preferences, the game
// services' record), so one notice can say it for all of them.
// Offers: a store registers where it keeps its current problem while it lives; First gives the
// first problem any live store has. Limits: main thread only.
#include <optional>
#include <string>

namespace platform {

class SavingProblems {
 public:
  static void Watch(const std::optional<std::string>* problem);
  static void Forget(const std::optional<std::string>* problem);
  static std::optional<std::string> First();
};

}  // namespace platform
