/*
 * Keeps one record per voice key: Play creates or overwrites it, while the other calls look it up
 * and ignore unknown keys.
 */
#include "platform/headless/null_audio.h"

#include <algorithm>

namespace platform {

void NullAudio::Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  Voice& entry = voices_[voice];
  entry.clip = std::move(clip);
  entry.volume = volume;
  entry.loop = loop;
  entry.playing = true;
  // A restart reuses the record, so Play, Stop, Play leaves 2; Release erases the count too.
  ++entry.starts;
}

void NullAudio::Stop(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found != voices_.end()) found->second.playing = false;
}

void NullAudio::SetVolume(VoiceKey voice, float volume) {
  auto found = voices_.find(voice);
  if (found != voices_.end()) found->second.volume = volume;
}

bool NullAudio::IsPlaying(VoiceKey voice) const {
  const Voice* entry = Find(voice);
  return entry != nullptr && entry->playing;
}

// The pointer leads into the map and holds until that voice is released; other voices may come and
// go.
const NullAudio::Voice* NullAudio::Find(VoiceKey voice) const {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

std::size_t NullAudio::PlayingCount() const {
  return static_cast<std::size_t>(
      std::count_if(voices_.begin(), voices_.end(), [](const auto& entry) { return entry.second.playing; }));
}

}  // namespace platform
