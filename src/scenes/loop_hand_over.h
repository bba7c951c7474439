#pragma once
// Gives the background music its two loops when the workers of AudioSynth::PrepareLoops have
// them, so the boot scene draws its first frames without waiting; the music then starts (or
// stays quiet) as the stored "Sound" switch says. Lives on the music's own long-lived object,
// and its work is done once: the main scene's build calls Finish, which waits for the loops if
// they are still not there, so no game runs with missing music.
#include "platform/objects/behaviour.h"

class BackgroundAudio;

class LoopHandOver : public platform::Behaviour {
 public:
  // Sets the music's clips from AudioSynth; they must not be asked for before LoopsReady
  // unless waiting is meant.
  static void GiveLoops(BackgroundAudio& music);
  // Hands the loops over now, waiting for them, when the music is still waiting for them.
  static void Finish();

 private:
  void OnFrame() override;
  void HandOver();
};
