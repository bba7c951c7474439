#include "ui/audio_manger.h"

#include "data/pref_keys.h"
#include "flow/script_manger.h"
#include "platform/storage/prefs.h"
#include "ui/main_panel.h"

namespace {

// Muted stops the source (an effect still sounding is cut); on plays it from its start.
void SoundOperation(const platform::Handle<platform::AudioSource>& source) {
  platform::AudioSource* audio = source.Get();
  if (audio == nullptr) return;
  if (platform::Prefs::GetInt(pref_keys::kSound) != 0) {
    audio->Stop();
  } else {
    audio->Play();
  }
}

// The icon for a switch stored under `key`: [0] while it reads 0 (on), [1] otherwise.
void ShowSwitchIcon(const platform::Handle<platform::Image>& icon,
                    const std::array<std::shared_ptr<platform::Texture>, 2>& pictures, const char* key) {
  if (platform::Image* image = icon.Get()) image->texture = pictures[platform::Prefs::GetInt(key) != 0 ? 1 : 0];
}

MainPanel* Menu() {
  ScriptManger* registry = ScriptManger::Find();
  return registry != nullptr ? registry->mainPanel.Get() : nullptr;
}

}  // namespace

void AudioManger::OnStart() {
  SoundImageSet();
  VibrateImageSet();
}

void AudioManger::SoundImageSet() {
  if (MainPanel* menu = Menu()) ShowSwitchIcon(menu->soundImage, soundImage, pref_keys::kSound);
}

void AudioManger::VibrateImageSet() {
  if (MainPanel* menu = Menu()) ShowSwitchIcon(menu->vibrateImage, vibrateImage, pref_keys::kVibrate);
}

void AudioManger::Kill_Audio() { SoundOperation(killAudio); }
void AudioManger::ButtonClick_Audio() { SoundOperation(buttonClickAudio); }
void AudioManger::Win_Audio() { SoundOperation(winAudio); }
// A lost game has no sound of its own; `overAudio` stays in the scene for when it gets one.
void AudioManger::Over_Audio() {}
void AudioManger::Gun_Audio() { SoundOperation(gunAudio); }
void AudioManger::PlayerHeart_Audio() { SoundOperation(playerHeartAudio); }
