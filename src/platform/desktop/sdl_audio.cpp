#include "platform/desktop/sdl_audio.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

namespace platform {
namespace {

constexpr int kChunkFrames = 1024;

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

int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::variant<std::unique_ptr<SdlAudio>, std::string> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
  {
    QuietAlsa quiet;
    // No format changes allowed: SDL converts for the hardware, so clips never need resampling.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
      std::string reason = Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return reason;
    }
  }
  Mix_AllocateChannels(0);
  return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  voices_.clear();
  cache_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudio::Converted::~Converted() {
  if (chunk != nullptr) Mix_FreeChunk(chunk);
}

void SdlAudio::Play(VoiceKey voice, std::shared_ptr<const AudioClip> clip, float volume, bool loop) {
  auto converted = Convert(clip);
  if (!converted) return;
  const int channel = ChannelOf(voice);
  Mix_Volume(channel, MixerVolume(volume));
  Mix_PlayChannel(channel, converted->chunk, loop ? -1 : 0);
  if (paused_) Mix_Pause(channel);
  voices_[voice].converted = std::move(converted);
}

void SdlAudio::Stop(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  Mix_HaltChannel(found->second.channel);
  found->second.converted.reset();
}

void SdlAudio::SetVolume(VoiceKey voice, float volume) {
  if (const Voice* entry = Find(voice)) Mix_Volume(entry->channel, MixerVolume(volume));
}

bool SdlAudio::IsPlaying(VoiceKey voice) const {
  const Voice* entry = Find(voice);
  return entry != nullptr && entry->converted && Mix_Playing(entry->channel) != 0;
}

void SdlAudio::SetPaused(bool paused) {
  paused_ = paused;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void SdlAudio::Release(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found == voices_.end()) return;
  Mix_HaltChannel(found->second.channel);
  freeChannels_.push_back(found->second.channel);
  voices_.erase(found);
}

std::shared_ptr<SdlAudio::Converted> SdlAudio::Convert(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip || clip->samples.empty() || (clip->channels != 1 && clip->channels != 2)) return nullptr;
  std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });
  auto found = cache_.find(clip.get());
  if (found != cache_.end()) return found->second.converted;

  auto converted = std::make_shared<Converted>();
  if (clip->channels == 2) {
    converted->stereo = clip->samples;
  } else {
    converted->stereo.reserve(clip->samples.size() * 2);
    for (int16_t sample : clip->samples) converted->stereo.insert(converted->stereo.end(), {sample, sample});
  }
  converted->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(converted->stereo.data()),
                                       static_cast<Uint32>(converted->stereo.size() * sizeof(int16_t)));
  if (converted->chunk == nullptr) return nullptr;
  cache_[clip.get()] = {clip, converted};
  return converted;
}

int SdlAudio::ChannelOf(VoiceKey voice) {
  auto found = voices_.find(voice);
  if (found != voices_.end()) return found->second.channel;
  int channel;
  if (freeChannels_.empty()) {
    channel = channelCount_++;
    Mix_AllocateChannels(channelCount_);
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
