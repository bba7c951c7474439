/*
 * Plays a timed imitation of a video ad and raises the same ad events a real one would. Build
 * makes the whole picture once, hidden; Play shows it and starts the Countdown routine, which
 * grants the reward and then lingers. Each ending goes through Close, which starts Reload to make
 * a video available again. playing_ guards both ends, so a repeated Play or Close does nothing.
 * OnFrame moves the shapes and watches for Back only while a video plays.
 */
#include "services/local/rewarded_video_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/objects/game_object.h"
#include "platform/interface/input.h"
#include "platform/objects/time.h"

namespace {

constexpr int kShapeCount = 6;

platform::GameObject& Element(platform::GameObject& parent, const std::string& name, platform::Vector2 anchor,
                              platform::Vector2 size) {
  platform::GameObject& element = parent.CreateChild(name);
  element.AddComponent<platform::UiRect>().Anchor(anchor, {0, 0}, size);
  return element;
}

}  // namespace

void RewardedVideoScreen::OnCreate() { Build(); }

// Runs from OnCreate, which on a live scene comes before the provider puts its own Shared in
// place, so nothing here may keep a copy of `shared`.
void RewardedVideoScreen::Build() {
  platform::GameObject& root = gameObject();
  auto& canvas = root.AddComponent<platform::Canvas>();
  canvas.sortingOrder = kSortingOrder;
  canvas.SetEnabled(false);
  canvas_ = &canvas;

  platform::GameObject& backdrop = root.CreateChild("Video Backdrop");
  backdrop.AddComponent<platform::UiRect>().Stretch();
  backdrop.AddComponent<platform::Image>().color = {0.04f, 0.05f, 0.12f, 1};
  backdrop.AddComponent<platform::Button>().onClick = [] { platform::Ads::RewardedVideoAdClicked.Raise(kReward); };

  for (int i = 0; i < kShapeCount; ++i) {
    platform::GameObject& shape = Element(root, "Video Shape " + std::to_string(i), {0.5f, 0.5f}, {90, 90});
    auto& image = shape.AddComponent<platform::Image>();
    image.color = {0.3f + 0.12f * static_cast<float>(i), 0.9f - 0.1f * static_cast<float>(i), 0.6f, 0.85f};
    image.cornerRadius = 45;
    // Shapes let taps through to the backdrop, whose button counts the click.
    image.raycastTarget = false;
    shapes_.emplace_back(shape.GetComponent<platform::UiRect>());
  }

  platform::GameObject& countdown = Element(root, "Video Countdown", {0.5f, 0.8f}, {460, 80});
  auto& label = countdown.AddComponent<platform::TextLabel>();
  label.fontSize = 44;
  label.bold = true;
  countdownLabel_ = &label;

  platform::GameObject& close = Element(root, "Video Close", {0.9f, 0.94f}, {80, 80});
  auto& closeImage = close.AddComponent<platform::Image>();
  closeImage.color = {0, 0, 0, 0.6f};
  closeImage.cornerRadius = 40;
  close.AddComponent<platform::Button>().onClick = [this] { Close(); };
  platform::GameObject& cross = Element(close, "Video Close Label", {0.5f, 0.5f}, {80, 80});
  cross.AddComponent<platform::TextLabel>().text = "✕";
  closeButton_ = &close;
}

void RewardedVideoScreen::Play() {
  if (playing_) return;
  playing_ = true;
  closeButton_->SetActive(false);
  // Set before the canvas is enabled, because the label still reads "Reward earned" from the
  // previous show.
  ShowCountdown(kVideoSeconds);
  canvas_->SetEnabled(true);
  platform::Ads::RewardedVideoAdOpened.Raise();
  platform::Ads::RewardedVideoAdStarted.Raise();
  countdown_ = StartRoutine(Countdown());
}

// Counts down on unscaled frame time, so stopped game time does not hold it. The reward is given
// only past the loop, which is why closing during the loop earns nothing.
platform::Routine RewardedVideoScreen::Countdown() {
  float remaining = kVideoSeconds;
  while (remaining > 0) {
    co_await platform::NextFrame{};
    // A paused application holds the video where it is.
    if (!shared->applicationPaused) remaining -= platform::Time::UnscaledDeltaTime();
    ShowCountdown(remaining);
  }
  countdownLabel_->text = "Reward earned";
  closeButton_->SetActive(true);
  platform::Ads::RewardedVideoAdEnded.Raise();
  platform::Ads::ReportReward(kReward);
  co_await platform::WaitRealSeconds{kLingerSeconds};
  Close();
}

// Reached from the close button, from Back and from the end of Countdown; the first to arrive
// wins.
void RewardedVideoScreen::Close() {
  if (!playing_) return;
  playing_ = false;
  // Before the reward this is what withholds it; afterwards it cancels the lingering wait, whose
  // own Close could otherwise cut off a newer video.
  StopRoutine(countdown_);
  canvas_->SetEnabled(false);
  platform::Ads::RewardedVideoAdClosed.Raise();
  StartRoutine(Reload());
}

platform::Routine RewardedVideoScreen::Reload() {
  co_await platform::WaitRealSeconds{kReloadSeconds};
  // The flag is set before the event, so a listener that asks IsAvailable at once sees true.
  shared->available = true;
  platform::Ads::RewardedVideoAvailabilityChanged.Raise(true);
}

void RewardedVideoScreen::ShowCountdown(float remaining) {
  // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when time is out. The last frame
  // usually overshoots below zero, hence the clamp.
  countdownLabel_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(std::max(remaining, 0.0f))));
}

void RewardedVideoScreen::OnFrame() {
  if (!playing_) return;
  MoveShapes();
  if (platform::Input::BackPressed()) Close();
}

void RewardedVideoScreen::MoveShapes() {
  const float t = static_cast<float>(platform::Time::RealSinceStart());
  for (std::size_t i = 0; i < shapes_.size(); ++i) {
    platform::UiRect* shape = shapes_[i].Get();
    if (shape == nullptr) continue;
    // A different phase for each shape keeps them from moving as one.
    const float phase = static_cast<float>(i) * 1.05f;
    shape->anchoredPosition = {190 * std::sin(t * 0.9f + phase), 320 * std::sin(t * 0.6f + phase * 1.7f)};
    // The sine swings the size between 40 and 100.
    const float size = 70 + 30 * std::sin(t * 2 + phase);
    shape->sizeDelta = {size, size};
  }
}
