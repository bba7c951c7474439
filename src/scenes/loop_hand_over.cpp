/*
 * Polls each frame until the loops are ready, then sets both clips and starts the music once;
 * Finish takes the same path early.
 */
#include "scenes/loop_hand_over.h"

#include "platform/interface/audio.h"
#include "platform/objects/game_object.h"
#include "scenes/audio_synth.h"
#include "ui/background_audio.h"

void LoopHandOver::GiveLoops(BackgroundAudio& music) {
  if (platform::AudioSource* track = music.backgroundAudio.Get()) track->clip = AudioSynth::MusicLoop();
  if (platform::AudioSource* track = music.backgroundAir.Get()) track->clip = AudioSynth::AirLoop();
}

void LoopHandOver::Finish() {
  BackgroundAudio* music = BackgroundAudio::instance.Get();
  auto* waiting = music != nullptr ? music->gameObject().GetComponent<LoopHandOver>() : nullptr;
  if (waiting != nullptr && waiting->enabled()) waiting->HandOver();
}

void LoopHandOver::OnFrame() {
  if (AudioSynth::LoopsReady()) HandOver();
}

void LoopHandOver::HandOver() {
  // Switched off first, so OnFrame stops asking and a later Finish sees the work as done and does
  // not start the music again.
  SetEnabled(false);
  auto* music = gameObject().GetComponent<BackgroundAudio>();
  if (music == nullptr) return;
  GiveLoops(*music);
  music->Background_Audio();
}
