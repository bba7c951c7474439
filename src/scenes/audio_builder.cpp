/*
 * Builds a scene's audio objects. Every sound gets its own source on a named child object, and the
 * owning component keeps a handle to it. Effects receive their clips here, synthesised on first
 * use, while the two background loops may arrive later through LoopHandOver, so building the scene
 * does not wait for them.
 */
#include "scenes/audio_builder.h"

#include <memory>
#include <string>

#include "platform/interface/audio.h"
#include "platform/objects/scene.h"
#include "scenes/audio_synth.h"
#include "scenes/loop_hand_over.h"
#include "scenes/procedural_art.h"
#include "ui/audio_manger.h"
#include "ui/background_audio.h"

namespace {

platform::Handle<platform::AudioSource> Source(platform::GameObject& owner, const std::string& name,
                                               std::shared_ptr<const platform::AudioClip> clip, float volume,
                                               bool loop = false) {
  // One child per sound gives each its own clip, volume and loop flag, so setting one leaves the
  // others alone.
  auto& source = owner.CreateChild(name).AddComponent<platform::AudioSource>();
  source.clip = std::move(clip);
  source.SetVolume(volume);
  source.loop = loop;
  return &source;
}

}  // namespace

AudioManger& BuildSoundEffects(platform::Scene& scene) {
  auto& object = scene.CreateObject("Audio Manager");
  auto& effects = object.AddComponent<AudioManger>();
  effects.killAudio = Source(object, "Kill", AudioSynth::KillPop(), 0.8f);
  effects.buttonClickAudio = Source(object, "Button Click", AudioSynth::Click(), 0.7f);
  effects.winAudio = Source(object, "Win", AudioSynth::WinJingle(), 0.9f);
  effects.overAudio = Source(object, "Over", AudioSynth::Strike(), 0.8f);
  // Fired twice a second: quiet, or it tires the ear.
  effects.gunAudio = Source(object, "Gun", AudioSynth::Shot(), 0.35f);
  effects.playerHeartAudio = Source(object, "Heart", AudioSynth::Heartbeat(), 0.9f);
  // Order matters: element 0 is the icon made with true, element 1 the one made with false.
  effects.soundImage = {art::SoundIcon(true), art::SoundIcon(false)};
  effects.vibrateImage = {art::VibrateIcon(true), art::VibrateIcon(false)};
  return effects;
}

BackgroundAudio& BuildBackgroundMusic(platform::Scene& scene) {
  auto& object = scene.CreateObject("Background Audio");
  auto& music = object.AddComponent<BackgroundAudio>();
  // Asking for a loop here could block on a worker, so both sources start with a null clip, volume
  // and looping already set.
  music.backgroundAudio = Source(object, "Music", nullptr, 0.45f, true);
  music.backgroundAir = Source(object, "Air", nullptr, 0.25f, true);
  // Loops still on their way come a few frames later; the first frame does not wait for them.
  if (AudioSynth::LoopsReady())
    LoopHandOver::GiveLoops(music);
  else
    object.AddComponent<LoopHandOver>();
  return music;
}
