/*
 * Plays named keyframe clips on an object's local transform and on the alpha of the graphics at
 * and below it. Play sets the first pose; after that OnFrame adds the frame's time to time_, and
 * Advance turns it into a pose, crossing clip ends and starting queued clips. The playing clip is
 * held by name and looked up on each pass, so changing the clip list leaves no stale pointer
 * behind.
 */
#include "platform/objects/animation.h"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.h"
#include "platform/objects/time.h"
#include "platform/interface/ui.h"

namespace platform {
namespace {

// Needs at least one key, which Apply ensures, and keys in time order. Times outside the range
// hold the end values, so further down a previous key exists and the divisor is above zero. With x
// of 10 at time 0 and 20 at time 2, time 0.5 gives fraction 0.25 and x 12.5.
Vector3 Sample(const std::vector<Keyframe>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& key) { return t < key.time; });
  auto previous = next - 1;
  float fraction = (time - previous->time) / (next->time - previous->time);
  return glm::mix(previous->value, next->value, fraction);
}

}  // namespace

// The authored alphas are not copied either: they are recorded per graphic, and the copy records
// its own on first touch.
Animation::Animation(const Animation& other)
    : Behaviour(other), clips(other.clips), defaultClip(other.defaultClip), playOnStart(other.playOnStart) {}

bool Animation::Play() { return Play(defaultClip); }

bool Animation::Play(const std::string& clipName) {
  const AnimationClip* clip = Find(clipName);
  if (clip == nullptr) return false;
  playing_ = clipName;
  queue_.clear();
  time_ = 0;
  Apply(*clip, 0);
  return true;
}

bool Animation::PlayQueued(const std::string& clipName) {
  if (Find(clipName) == nullptr) return false;
  if (!playing_) return Play(clipName);
  queue_.push_back(clipName);
  return true;
}

void Animation::Stop() {
  playing_.reset();
  queue_.clear();
  time_ = 0;
}

bool Animation::IsPlaying() const { return playing_.has_value(); }

// An empty playing_ equals no name, so this is false when nothing plays.
bool Animation::IsPlaying(const std::string& clipName) const { return playing_ == clipName; }

const AnimationClip* Animation::Find(const std::string& clipName) const {
  auto found = std::find_if(clips.begin(), clips.end(), [&](const AnimationClip& c) { return c.name == clipName; });
  return found != clips.end() ? &*found : nullptr;
}

void Animation::OnStart() {
  if (playOnStart) Play();
}

void Animation::OnFrame() {
  if (!playing_) return;
  time_ += Time::DeltaTime();
  Advance();
}

void Animation::Advance() {
  // One long frame may cross several clips. Each pass returns, takes a clip off the queue or ends
  // playback, so the loop finishes even with clips of zero length.
  while (playing_) {
    const AnimationClip* clip = Find(*playing_);
    if (clip == nullptr) {  // its clip was taken out while it played
      StartNextQueued();
      continue;
    }
    if (time_ < clip->length) {
      Apply(*clip, time_);
      return;
    }
    // With length 1, a time of 2.5 wraps to 0.5; zero length is kept away from fmod, which would
    // give NaN. A queued clip skips the wrap, so the loop ends with its current cycle.
    if (clip->loop && queue_.empty()) {
      time_ = clip->length > 0 ? std::fmod(time_, clip->length) : 0;
      Apply(*clip, time_);
      return;
    }
    // A frame rarely lands exactly on the end, so the final pose is set here; whatever the next
    // clip does not animate keeps it. At time 1.3 in a clip of length 1, the next one starts at
    // 0.3.
    Apply(*clip, clip->length);
    time_ -= clip->length;  // the next clip starts where this one ended, not at the frame
    StartNextQueued();
  }
}

void Animation::StartNextQueued() {
  if (queue_.empty()) {
    playing_.reset();
    time_ = 0;
    return;
  }
  playing_ = queue_.front();
  queue_.erase(queue_.begin());
}

void Animation::Apply(const AnimationClip& clip, float time) {
  for (const AnimationTrack& track : clip.tracks) {
    if (track.keys.empty()) continue;
    Vector3 value = Sample(track.keys, time);
    switch (track.kind) {
      case TrackKind::Position:
        transform().localPosition = value;
        break;
      case TrackKind::Scale:
        transform().localScale = value;
        break;
      case TrackKind::Rotation:
        transform().localRotation = math::Euler(value);
        break;
      case TrackKind::Alpha:
        SetAlpha(value.x);
        break;
    }
  }
}

void Animation::SetAlpha(float alpha) {
  std::erase_if(authoredAlpha_, [](const GraphicAlpha& entry) { return !entry.graphic.Alive(); });
  // Scales the authored alpha, not the current one, so repeated frames do not compound: 0.8
  // authored at alpha 0.5 stays 0.4 instead of dropping to 0.2.
  auto fade = [&](const Component& graphic, Color& color) { color.a = AuthoredAlpha(graphic, color.a) * alpha; };
  for (Image* image : gameObject().GetComponentsInChildren<Image>()) fade(*image, image->color);
  for (RawImage* image : gameObject().GetComponentsInChildren<RawImage>()) fade(*image, image->color);
  for (TextLabel* label : gameObject().GetComponentsInChildren<TextLabel>()) fade(*label, label->color);
}

float Animation::AuthoredAlpha(const Component& graphic, float current) {
  for (const GraphicAlpha& entry : authoredAlpha_)
    if (entry.graphic == &graphic) return entry.authored;
  // First touch: current has not been faded by this animation yet, so it is recorded as the
  // authored value.
  authoredAlpha_.push_back({Handle<Component>(&graphic), current});
  return current;
}

}  // namespace platform
