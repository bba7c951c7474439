#pragma once
// The audio device on SDL's own audio callback: 44100 Hz stereo, 16-bit, one mixer channel per
// voice, added up by our VoiceMixer on SDL's audio thread.
// Offers: Open, which gives the device or the reason there is none (no sound card, no driver);
// clips are converted to the device format once and shared by every voice that plays them
// (stereo clips are played from their own samples, not copied). Relies on: SDL's audio
// subsystem, which it starts and stops itself; every change to the mixer is made under the
// device's lock. Limits: main thread only; one device open at a time.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/interface/audio.h"
#include "platform/desktop/voice_mixer.h"

namespace platform {

class SdlAudio : public AudioDevice {
 public:
  static std::variant<std::unique_ptr<SdlAudio>, std::string> Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) override;
  void Stop(VoiceKey voice) override;
  void SetVolume(VoiceKey voice, float volume) override;
  bool IsPlaying(VoiceKey voice) const override;
  void SetPaused(bool paused) override;
  void Release(VoiceKey voice) override;

  // Mixer channels handed out to voices so far, freed ones included.
  int ChannelCount() const { return channelCount_; }

 private:
  // A clip in the device's format, interleaved stereo; kept while any voice or the cache holds it.
  using Converted = VoiceMixer::Samples;
  struct CacheEntry {
    std::weak_ptr<const AudioClip> clip;
    Converted converted;
  };
  struct Voice {
    int channel = -1;
    Converted converted;
  };
  // Holds SDL's audio thread out of the mixer for as long as it lives.
  class MixerLock;

  SdlAudio() = default;
  static void FillBuffer(void* self, uint8_t* stream, int bytes);
  Converted Convert(const std::shared_ptr<const AudioClip>& clip);
  int ChannelOf(VoiceKey voice);
  const Voice* Find(VoiceKey voice) const;

  unsigned device_ = 0;  // SDL's id; 0 until the device is open
  VoiceMixer mixer_;
  std::map<const AudioClip*, CacheEntry> cache_;
  std::map<VoiceKey, Voice> voices_;
  std::vector<int> freeChannels_;
  int channelCount_ = 0;
};

}  // namespace platform
