/*
 * Sounds one effect per call through its audio source, obeying the stored sound switch, and sets
 * the main panel's two switch pictures from the stored settings at start and on request.
 */
#pragma once
#include <array>
#include <memory>

#include "platform/interface/audio.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"
#include "platform/rendering/texture.h"

// The sound-effects manager of the main scene, and the icons of the menu's two switches.
class AudioManger : public platform::Behaviour {
 public:
  // Set in OnCreate, so it is empty before then, and a manager created later takes its place.
  static inline platform::Handle<AudioManger> instance;

  platform::Handle<platform::AudioSource> killAudio;
  platform::Handle<platform::AudioSource> buttonClickAudio;
  platform::Handle<platform::AudioSource> winAudio;
  platform::Handle<platform::AudioSource> overAudio;
  platform::Handle<platform::AudioSource> gunAudio;
  platform::Handle<platform::AudioSource> playerHeartAudio;
  std::array<std::shared_ptr<platform::Texture>, 2> soundImage;    // [0] sound on, [1] muted
  std::array<std::shared_ptr<platform::Texture>, 2> vibrateImage;  // [0] vibration on, [1] off

  // Reads the stored switch, so store the new value before calling.
  void SoundImageSet();
  void VibrateImageSet();
  void Kill_Audio();
  void ButtonClick_Audio();
  void Win_Audio();
  void Over_Audio();
  void Gun_Audio();
  void PlayerHeart_Audio();

 private:
  void OnCreate() override { instance = this; }
  void OnStart() override;
};
