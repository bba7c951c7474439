/*
 * Mixes in two stages: Mix zeroes a 32-bit sum, AddChannel adds each playing channel's scaled
 * samples and moves its position on, and the totals are cut to 16 bits at the end. The other calls
 * only change or read channel slots, which the next Mix picks up. Channel numbers index the vector
 * directly, so a number outside it is ignored or reads as not playing, except in Start, which
 * grows the vector.
 */
#include "platform/desktop/voice_mixer.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

float Clamped(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

// Two voices at 30000 add up to 60000 and come out as 32767; a bare cast would wrap to -5536.
int16_t Clipped(int32_t sum) {
  return static_cast<int16_t>(
      std::clamp<int32_t>(sum, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

}  // namespace

void VoiceMixer::Start(int channel, Samples stereo, float volume, bool loop) {
  if (channel < 0) return;
  const auto index = static_cast<std::size_t>(channel);
  if (index >= channels_.size()) channels_.resize(index + 1);
  // AddChannel counts on this: a looping channel of length 0 would spin there without ever filling
  // the sum.
  const bool playable = stereo && stereo->size() >= 2;
  channels_[index] = {std::move(stereo), 0, Clamped(volume), loop, playable};
}

void VoiceMixer::Halt(int channel) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) return;
  channels_[static_cast<std::size_t>(channel)] = {};
}

void VoiceMixer::SetVolume(int channel, float volume) {
  if (channel < 0 || static_cast<std::size_t>(channel) >= channels_.size()) return;
  channels_[static_cast<std::size_t>(channel)].volume = Clamped(volume);
}

bool VoiceMixer::IsPlaying(int channel) const {
  return channel >= 0 && static_cast<std::size_t>(channel) < channels_.size() &&
         channels_[static_cast<std::size_t>(channel)].playing;
}

void VoiceMixer::Mix(std::span<int16_t> stereoOut) {
  // Grows once to the device's buffer; later calls reuse it.
  sum_.assign(stereoOut.size(), 0);
  // While paused, the zeroed sum is still written out, so the device gets silence.
  if (!paused_)
    for (Channel& channel : channels_) AddChannel(channel, sum_);
  std::transform(sum_.begin(), sum_.end(), stereoOut.begin(), Clipped);
}

void VoiceMixer::AddChannel(Channel& channel, std::span<int32_t> sum) const {
  // Whole frames only, so left and right never swap at a loop's wrap.
  const std::size_t length = channel.playing ? channel.stereo->size() / 2 * 2 : 0;
  std::size_t at = 0;
  while (channel.playing && at < sum.size()) {
    // A short loop can wrap several times in one call: with length 4 and room for 10, the passes
    // add 4, 4 and 2 samples and leave the position at 2.
    const std::size_t count = std::min(sum.size() - at, length - channel.position);
    const int16_t* from = channel.stereo->data() + channel.position;
    for (std::size_t i = 0; i < count; ++i) sum[at + i] += static_cast<int32_t>(from[i] * channel.volume);
    at += count;
    channel.position += count;
    if (channel.position < length) continue;
    channel.position = 0;
    channel.playing = channel.loop;
  }
}

}  // namespace platform
