#include "platform/storage/saving_problems.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Never destroyed: a store held by a static (the installed game services) forgets itself after
// the statics of this file would have gone.
std::vector<const std::optional<std::string>*>& Watched() {
  static auto* watched = new std::vector<const std::optional<std::string>*>();
  return *watched;
}

}  // namespace

void SavingProblems::Watch(const std::optional<std::string>* problem) { Watched().push_back(problem); }

void SavingProblems::Forget(const std::optional<std::string>* problem) { std::erase(Watched(), problem); }

std::optional<std::string> SavingProblems::First() {
  for (const auto* problem : Watched())
    if (*problem) return *problem;
  return std::nullopt;
}

}  // namespace platform
