#pragma once
// The audio sink without speakers: it keeps what each voice would be playing and plays nothing.
// Offers: per voice the clip, volume, loop flag and how many times it was started, and the pause
// state, so tests can follow play, stop, restart and pause. Limits: time never moves here, so a
// voice that was started plays until it is stopped, even a clip that does not loop.
#include <map>

#include "platform/interface/audio.h"

namespace platform {

class NullAudio : public AudioDevice {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playing = false;
    int starts = 0;
  };

  void Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceKey voice) override;
  void SetVolume(VoiceKey voice, float volume) override;
  bool IsPlaying(VoiceKey voice) const override;
  void SetPaused(bool paused) override { paused_ = paused; }
  void Release(VoiceKey voice) override { voices_.erase(voice); }

  // nullptr for a voice that never played or was released.
  const Voice* Find(VoiceKey voice) const;
  std::size_t PlayingCount() const;
  std::size_t VoiceCount() const { return voices_.size(); }
  bool paused() const { return paused_; }

 private:
  std::map<VoiceKey, Voice> voices_;
  bool paused_ = false;
};

}  // namespace platform
