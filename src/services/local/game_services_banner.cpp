/*
 * Builds a small toast and plays queued messages on it one after another. Show adds to the queue
 * and starts the ShowAll routine if it is idle; the routine shows the canvas, drains the queue and
 * hides it again.
 */
#include "services/local/game_services_banner.h"

#include <utility>

#include "platform/objects/game_object.h"

void GameServicesBanner::OnCreate() {
  platform::GameObject& root = gameObject();
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.SetEnabled(false);
  canvas_ = &canvas;

  platform::GameObject& strip = root.CreateChild("Game Services Banner Strip");
  strip.AddComponent<platform::UiRect>().Anchor({0.5f, 0}, {0, 104}, {400, 38});
  auto& background = strip.AddComponent<platform::Image>();
  background.color = {0.10f, 0.12f, 0.20f, 0.88f};
  background.cornerRadius = 19;
  background.raycastTarget = false;

  platform::GameObject& text = strip.CreateChild("Game Services Banner Text");
  text.AddComponent<platform::UiRect>().Stretch();
  auto& label = text.AddComponent<platform::TextLabel>();
  label.fontSize = 19;
  label.bold = true;
  label_ = &label;
}

void GameServicesBanner::Show(std::string text, float seconds, std::function<void()> then) {
  queue_.push_back({std::move(text), seconds, std::move(then)});
  // One routine at a time: while showing_ is set, the running loop picks up the new message
  // itself.
  if (!showing_) StartRoutine(ShowAll());
}

std::string GameServicesBanner::Showing() const { return showing_ ? label_->text : std::string(); }

platform::Routine GameServicesBanner::ShowAll() {
  showing_ = true;
  canvas_->SetEnabled(true);
  while (!queue_.empty()) {
    Message message = std::move(queue_.front());
    queue_.pop_front();
    label_->text = message.text;
    // Real seconds keep the messages moving even when the time scale is 0.
    co_await platform::WaitRealSeconds{message.seconds};
    // May queue the next message itself (the sign-in's answer).
    if (message.then) message.then();
  }
  // Reached only once the queue is empty after the last callback, so a follow-up message appears
  // without the banner hiding in between.
  canvas_->SetEnabled(false);
  showing_ = false;
}
