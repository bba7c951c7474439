#pragma once
#include "platform/interface/audio.h"
#include "platform/objects/behaviour.h"
#include "platform/objects/object.h"

// The background music; a long-lived service, so the music runs on across scene loads.
class BackgroundAudio : public platform::Behaviour {
 public:
  static inline platform::Handle<BackgroundAudio> instance;

  platform::Handle<platform::AudioSource> backgroundAudio;
  platform::Handle<platform::AudioSource> backgroundAir;  // plays together with the music

  // Follows the stored "Sound" switch: muted stops both tracks, on plays both from the start.
  void Background_Audio();

 private:
  void OnCreate() override;
  void OnStart() override { Background_Audio(); }
};
