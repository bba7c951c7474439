#pragma once
// The audio device on SDL2_mixer: 44100 Hz stereo, 16-bit, one mixer channel per voice.
// Offers: Open, which gives the device or the reason there is none (no sound card, no driver);
// clips are converted to the device format once and shared by every voice that plays them;
// loops run on the mixer (loops = -1). Relies on: SDL's audio subsystem, which it starts and
// stops itself. Limits: main thread only; one device open at a time.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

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
  // A clip in the device's format; kept while any voice or the cache holds it.
  struct Converted {
    std::vector<int16_t> stereo;
    Mix_Chunk* chunk = nullptr;
    ~Converted();
  };
  struct CacheEntry {
    std::weak_ptr<const AudioClip> clip;
    std::shared_ptr<Converted> converted;
  };
  struct Voice {
    int channel = -1;
    std::shared_ptr<Converted> converted;
  };

  SdlAudio() = default;
  std::shared_ptr<Converted> Convert(const std::shared_ptr<const AudioClip>& clip);
  int ChannelOf(VoiceKey voice);
  const Voice* Find(VoiceKey voice) const;

  std::map<const AudioClip*, CacheEntry> cache_;
  std::map<VoiceKey, Voice> voices_;
  std::vector<int> freeChannels_;
  int channelCount_ = 0;
  bool paused_ = false;
};

}  // namespace platform
