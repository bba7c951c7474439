/*
 * Keeps the process-wide sound device, the pause state and the names of recent starts in one slot,
 * and plays each AudioSource through whichever device is installed at the time of the call. A null
 * sink stands in when there is no other, so Current always has a device to return.
 */
#include "platform/interface/audio.h"

#include <algorithm>

#include "platform/headless/null_audio.h"

namespace platform {
namespace {

struct DeviceSlot {
  std::unique_ptr<AudioDevice> device = std::make_unique<NullAudio>();
  bool paused = false;
  std::deque<std::string> starts;
};

DeviceSlot& Slot() {
  static DeviceSlot slot;
  return slot;
}

}  // namespace

AudioDevice& Audio::Current() { return *Slot().device; }

void Audio::Install(std::unique_ptr<AudioDevice> device) {
  DeviceSlot& slot = Slot();
  slot.device = device ? std::move(device) : std::make_unique<NullAudio>();
  // The slot remembers the pause, so a device installed during one starts out paused.
  slot.device->SetPaused(slot.paused);
}

void Audio::SetPaused(bool paused) {
  DeviceSlot& slot = Slot();
  slot.paused = paused;
  slot.device->SetPaused(paused);
}

bool Audio::IsPaused() { return Slot().paused; }

const std::deque<std::string>& Audio::RecentStarts() { return Slot().starts; }

void Audio::ForgetStarts() { Slot().starts.clear(); }

void AudioSource::SetVolume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  Audio::Current().SetVolume(voice(), volume_);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  Audio::Current().Play(voice(), clip, volume_, loop);
  std::deque<std::string>& starts = Slot().starts;
  // Dropping the oldest name before adding keeps the list at 16 at most.
  if (starts.size() == Audio::kRecentStarts) starts.pop_front();
  starts.push_back(clip->name);
}

void AudioSource::Stop() { Audio::Current().Stop(voice()); }

bool AudioSource::IsPlaying() const { return Audio::Current().IsPlaying(voice()); }

void AudioSource::OnDestroy() { Audio::Current().Release(voice()); }

VoiceKey AudioSource::voice() const {
  const ObjectId id = Id();
  // Slot in the high half, generation in the low: slot 2 with generation 5 gives 0x200000005.
  return (static_cast<VoiceKey>(id.slot) << 32) | id.generation;
}

}  // namespace platform
