#include "platform/desktop/sdl_audio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <SDL.h>

#include <span>

namespace platform {
namespace {

// SDL's audio thread sleeps two buffers' time before it lets a closed device go, which every
// exit waits for; 512 frames (11.6 ms) also halve how late a shot is heard.
constexpr int kChunkFrames = 512;

#ifdef __EMSCRIPTEN__
struct QuietAlsa {
  QuietAlsa() {}  // a page has no ALSA to silence, and cannot load libraries
};
#else
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);
void QuietAlsaHandler(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines to stderr when no card answers; a machine without sound is a normal
// case for us, so they are silenced while the device opens. SDL loads ALSA itself, hence dlsym.
class QuietAlsa {
 public:
  QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD)) { Set(&QuietAlsaHandler); }
  ~QuietAlsa() {
    Set(nullptr);
    if (library_ != nullptr) dlclose(library_);
  }
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  void Set(AlsaErrorHandler handler) {
    if (library_ == nullptr) return;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(library_, "snd_lib_error_set_handler"))) set(handler);
  }
  void* library_;
};
#endif

}  // namespace

class SdlAudio::MixerLock {
 public:
  explicit MixerLock(unsigned device) : device_(device) { SDL_LockAudioDevice(device_); }
  ~MixerLock() { SDL_UnlockAudioDevice(device_); }
  MixerLock(const MixerLock&) = delete;
  MixerLock& operator=(const MixerLock&) = delete;

 private:
  unsigned device_;
};

std::variant<std::unique_ptr<SdlAudio>, std::string> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec wanted{};
  wanted.freq = AudioClip::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = kChunkFrames;
  wanted.callback = &SdlAudio::FillBuffer;
  wanted.userdata = audio.get();
  {
    QuietAlsa quiet;
    // No format changes allowed: SDL converts for the hardware, so clips never need resampling.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  }
  if (audio->device_ == 0) {
    std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return reason;
  }
  SDL_PauseAudioDevice(audio->device_, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // the callback has returned for good once this does
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::FillBuffer(void* self, uint8_t* stream, int bytes) {
  auto& audio = *static_cast<SdlAudio*>(self);
  // SDL holds the device's lock around this call.
  audio.mixer_.Mix({reinterpret_cast<int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(int16_t)});
}

void SdlAudio::Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  auto converted = Convert(clip);
  if (!converted) return;
  const int channel = ChannelOf(voice);
  {
    MixerLock lock(device_);
    mixer_.Start(channel, converted, volume, loop);
  }
  voices_[voice].converted = std::move(converted);
}

void SdlAudio::Stop(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  {
    MixerLock lock(device_);
    mixer_.Halt(found->second.channel);
  }
  found->second.converted.reset();
}

void SdlAudio::SetVolume(VoiceKey voice, float volume) {
  const Voice* entry = Find(voice);
  if (entry == nullptr) return;
  MixerLock lock(device_);
  mixer_.SetVolume(entry->channel, volume);
}

bool SdlAudio::IsPlaying(VoiceKey voice) const {
  const Voice* entry = Find(voice);
  if (entry == nullptr || !entry->converted) return false;
  MixerLock lock(device_);
  return mixer_.IsPlaying(entry->channel);
}

void SdlAudio::SetPaused(bool paused) {
  MixerLock lock(device_);
  mixer_.SetPaused(paused);
}

void SdlAudio::Release(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  {
    MixerLock lock(device_);
    mixer_.Halt(found->second.channel);
  }
  freeChannels_.push_back(found->second.channel);
  voices_.erase(found);
}

SdlAudio::Converted SdlAudio::Convert(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples.empty() || (clip->channels != 1 && clip->channels != 2)) return nullptr;
  std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
  auto found = cache_.find(clip.get());
  if (found != cache_.end()) return found->second.converted;

  Converted converted;
  if (clip->channels == 2) {
    // The clip's own samples, kept alive by the voice: a 12 s loop is not copied.
    converted = Converted(clip, &clip->samples);
  } else {
    auto stereo = std::make_shared<std::vector<int16_t>>();
    stereo->reserve(clip->samples.size() * 2);
    for (int16_t sample : clip->samples) stereo->insert(stereo->end(), {sample, sample});
    converted = std::move(stereo);
  }
  cache_[clip.get()] = {clip, converted};
  return converted;
}

int SdlAudio::ChannelOf(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found != voices_.end()) return found->second.channel;
  int channel;
  if (freeChannels_.empty()) {
    channel = channelCount_++;
  } else {
    channel = freeChannels_.back();
    freeChannels_.pop_back();
  }
  voices_[voice].channel = channel;
  return channel;
}

const SdlAudio::Voice* SdlAudio::Find(VoiceKey voice) const {
  auto found = voices_.find(voice);
  return found == voices_.end() ? nullptr : &found->second;
}

}  // namespace platform
