#pragma once
// The game's sounds, made by our own code: no audio files ship with the game.
// Offers: one shared clip per sound, built on first use and kept for the run; effects are mono,
// the two loops stereo. Every clip starts and ends at silence, loops included, so nothing
// clicks when a sound starts, stops or wraps, and peaks stay well below full scale so mixing a
// few at once does not clip. Limits: each loop takes some 0.1 s to build in a release build
// (several times that in debug), so ask for them while loading, not mid-game; with a folder to
// keep them in, they are built once and read from their files at later starts.
#include <filesystem>
#include <memory>

#include "platform/audio.h"

class AudioSynth {
 public:
  static std::shared_ptr<const platform::AudioClip> Shot();        // a short soft pop with a whoosh
  static std::shared_ptr<const platform::AudioClip> Strike();      // a low thud
  static std::shared_ptr<const platform::AudioClip> KillPop();     // a bright rising pop
  static std::shared_ptr<const platform::AudioClip> WinJingle();   // a rising arpeggio, about a second
  static std::shared_ptr<const platform::AudioClip> Heartbeat();   // two low thumps
  static std::shared_ptr<const platform::AudioClip> Click();       // a button click
  static std::shared_ptr<const platform::AudioClip> MusicLoop();   // 12 s: four calm chords over a soft bass
  static std::shared_ptr<const platform::AudioClip> AirLoop();     // 12 s: a breathing noise pad

  // From now on the loops are kept as files in `directory` (see AudioClipCache); call it before
  // the first loop is asked for.
  static void KeepLoopsIn(const std::filesystem::path& directory);
};

