#pragma once
// Animation clips: named clips per animation component, over tracks of local position, scale,
// rotation (Euler degrees) and alpha (of the images and labels on the object and below).
// Offers play (from the start, replacing what plays), play queued (after the clip that plays, or
// at once when none does), stop. Clips run on scaled game time; a looping clip wraps, and hands
// over at the end of its cycle when a clip is queued after it.
// Play applies the clip's first pose at once, so nothing shows a frame of the old pose.
// Alpha multiplies each graphic's authored alpha: the alpha it had when this animation first
// touched it. Limits: main thread only; animations that drive the same object overwrite each
// other's poses.
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/behaviour.h"
#include "platform/objects/math.h"

namespace platform {

struct Keyframe {
  float time;
  Vector3 value;  // alpha uses x
};

enum class TrackKind { Position, Scale, Rotation, Alpha };

struct AnimationTrack {
  TrackKind kind;
  std::vector<Keyframe> keys;  // in time order; values between keys are linear
};

struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
};

class Animation : public Behaviour {
 public:
  std::vector<AnimationClip> clips;
  std::string defaultClip;  // played by Play() without a name
  bool playOnStart = false;

  Animation() = default;
  // Copies the clips and settings; the copy plays nothing until told.
  Animation(const Animation& other);

  bool Play();
  bool Play(const std::string& clipName);
  bool PlayQueued(const std::string& clipName);
  void Stop();
  bool IsPlaying() const;
  bool IsPlaying(const std::string& clipName) const;
  const AnimationClip* Find(const std::string& clipName) const;

 private:
  void OnStart() override;
  void OnFrame() override;
  void Apply(const AnimationClip& clip, float time);
  void Advance();
  void StartNextQueued();
  void SetAlpha(float alpha);
  float AuthoredAlpha(const Component& graphic, float current);

  struct GraphicAlpha {
    Handle<Component> graphic;
    float authored;
  };

  std::optional<std::string> playing_;
  std::vector<std::string> queue_;
  float time_ = 0;
  std::vector<GraphicAlpha> authoredAlpha_;
};

}  // namespace platform
