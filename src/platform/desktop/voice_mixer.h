#pragma once
// Adds up the game's voices into one 16-bit stereo stream: the work behind the sound device's
// callback, kept apart from SDL so it can be checked sample by sample.
// Offers: numbered channels, each playing one shared run of interleaved stereo samples once or
// looping, at a volume from 0 to 1; a pause that holds every channel where it is (a channel
// started while paused waits too); Mix, which writes the next frames and moves the channels on.
// Voices that add up past full scale are clipped, never wrapped. Limits: not thread-safe; the
// device calls Mix under its own lock. Mix frees nothing: a channel that ends keeps its samples
// until it is started again or halted, so no memory is released on the audio thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class VoiceMixer {
 public:
  using Samples = std::shared_ptr<const std::vector<int16_t>>;

  // From the first frame, cutting what the channel played; new channel numbers grow the mixer.
  void Start(int channel, Samples stereo, float volume, bool loop);
  void Halt(int channel);
  void SetVolume(int channel, float volume);
  // A held channel still counts as playing.
  bool IsPlaying(int channel) const;
  void SetPaused(bool paused) { paused_ = paused; }

  void Mix(std::span<int16_t> stereoOut);

 private:
  struct Channel {
    Samples stereo;
    std::size_t position = 0;  // in samples, always at a frame's start
    float volume = 1;
    bool loop = false;
    bool playing = false;
  };

  void AddChannel(Channel& channel, std::span<int32_t> sum) const;

  std::vector<Channel> channels_;
  std::vector<int32_t> sum_;
  bool paused_ = false;
};

}  // namespace platform
