#pragma once
// Sound: clips in memory, the AudioSource component that plays them, and the device they go to.
// Offers: AudioClip (16-bit PCM at 44100 Hz, mono or interleaved stereo); AudioSource with its
// own voice (Play restarts from the start, Stop, IsPlaying, volume, loop); one process-wide
// device chosen by Audio::Install, and a global pause that holds every voice where it is.
// Device choice: until a device is installed, sounds go to a null sink that plays nothing, so
// headless runs and tests need no setup. The desktop backend installs its SDL device when a sound
// device opens and puts the null sink back when it closes. A newly installed device takes over
// the pause state but not the voices of the one before: sources simply read as stopped.
// Relies on: the engine's component life cycle (a disabled source stops, a destroyed one frees
// its voice). Limits: main thread only; clips are not resampled, so they must be 44100 Hz.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/objects/component.h"

namespace platform {

struct AudioClip {
  static constexpr int kSampleRate = 44100;

  std::string name;
  int channels = 1;              // 1 mono, 2 stereo (interleaved left, right)
  std::vector<int16_t> samples;  // channels values per frame

  std::size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  double Seconds() const { return static_cast<double>(FrameCount()) / kSampleRate; }
};

// One voice per source; the key is the source's object id, unique among live sources.
using VoiceKey = uint64_t;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts the clip from its start on the voice, cutting what that voice was playing.
  virtual void Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) = 0;
  virtual void Stop(VoiceKey voice) = 0;
  virtual void SetVolume(VoiceKey voice, float volume) = 0;
  // A paused voice still counts as playing: it goes on from its place on resume.
  virtual bool IsPlaying(VoiceKey voice) const = 0;
  virtual void SetPaused(bool paused) = 0;
  // The source is gone; its voice may be reused.
  virtual void Release(VoiceKey voice) = 0;
};

class Audio {
 public:
  static AudioDevice& Current();
  // nullptr puts the null sink back. The device gets the current pause state.
  static void Install(std::unique_ptr<AudioDevice> device);
  static void SetPaused(bool paused);
  static bool IsPaused();
  // The names of the clips started lately, oldest first, whatever device plays them: what a
  // listener would have heard begin (tests, the scripted runner).
  static const std::deque<std::string>& RecentStarts();
  static void ForgetStarts();
  static constexpr std::size_t kRecentStarts = 16;
};

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // Settings are copied; the copy has a voice of its own (its own id).
  AudioSource(const AudioSource&) = default;

  std::shared_ptr<const AudioClip> clip;
  bool loop = false;  // read when Play starts

  float volume() const { return volume_; }
  // Clamped to [0, 1]; reaches a voice that is already playing.
  void SetVolume(float value);

  // From the start, restarting if still playing. Does nothing without a clip or while the
  // source is not active and enabled.
  void Play();
  void Stop();
  bool IsPlaying() const;
  // The voice this source plays on: derived from its object id.
  VoiceKey voice() const;

 protected:
  void OnDisable() override { Stop(); }
  void OnDestroy() override;

 private:
  float volume_ = 1;
};

}  // namespace platform
