#pragma once
// The game's sounds, made by our own code: no audio files ship with the game.
// Offers: one shared clip per sound, built on first use and kept for the run; effects are mono,
// the two loops stereo. Every clip starts and ends at silence, loops included, so nothing
// clicks when a sound starts, stops or wraps, and peaks stay well below full scale so mixing a
// few at once does not clip. Limits: each loop takes some 0.1 s to build in a release build
// (several times that in debug), so ask for them while loading, not mid-game; with a folder to
// keep them in, they are built once and read from their files at later starts. PrepareLoops
// takes even that off the main thread.
#include <filesystem>
#include <future>
#include <memory>

#include "platform/interface/audio.h"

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
  // Reads (or builds) both loops on worker threads from now on; MusicLoop and AirLoop asked for
  // before a worker is done wait for it. The future ends with the work: keep it for the run.
  // A web build has no threads: there the loops are made when first asked for, as without this.
  [[nodiscard]] static std::future<void> PrepareLoops();
  // False while a worker of PrepareLoops is still busy: asking for a loop now would wait.
  static bool LoopsReady();
};

