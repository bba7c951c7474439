/*
 * Asks the store for its first saving problem each frame and shows or hides the label to match.
 */
#include "ui/saving_notice.h"

#include <optional>
#include <string>

#include "platform/objects/game_object.h"
#include "platform/storage/saving_problems.h"

void SavingNotice::OnFrame() {
  if (!label) return;
  const std::optional<std::string> problem = platform::SavingProblems::First();
  if (problem) label->text = "Progress cannot be saved: " + *problem;
  platform::GameObject& shown = label->gameObject();
  // SetActive is called only when the state changes.
  if (shown.activeSelf() != problem.has_value()) shown.SetActive(problem.has_value());
}
