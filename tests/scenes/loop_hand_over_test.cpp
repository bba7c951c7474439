/*
 * Checks how the music and air loops reach tracks that were created without clips. The fixture
 * builds such tracks with a LoopHandOver on the same object; the clips then arrive either through
 * running frames or through a direct call to Finish. Recorded starts show that each loop begins
 * once. The last test needs no scene and covers asking for the loops while they are still being
 * prepared.
 */
#include "scenes/loop_hand_over.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "fixtures/engine_fixture.h"
#include "fixtures/scratch_prefs.h"
#include "platform/interface/audio.h"
#include "platform/objects/game_object.h"
#include "platform/headless/null_audio.h"
#include "platform/storage/prefs.h"
#include "platform/objects/scene.h"
#include "scenes/audio_synth.h"
#include "ui/background_audio.h"

namespace {

using platform::Audio;
using platform::AudioSource;

// The music as the boot scene builds it while the loops are still on their way: tracks without
// clips and a hand-over waiting beside them.
class LoopHandOverTest : public fixtures::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Audio::Install(std::make_unique<platform::NullAudio>());
    // The record of starts is shared, so starts from earlier tests have to be dropped before
    // counting.
    Audio::ForgetStarts();
  }
  void TearDown() override { Audio::Install(nullptr); }

  void LoadWaitingMusic() {
    // The music is a long-lived service: a second copy would remove itself.
    if (music != nullptr) platform::Destroy(music->gameObject());
    LoadScene([this](platform::Scene& s) {
      auto& object = s.CreateObject("Background Audio");
      music = &object.AddComponent<BackgroundAudio>();
      // Member pointers let one loop body build both tracks and store each in its own field of the
      // music.
      for (auto track : {&BackgroundAudio::backgroundAudio, &BackgroundAudio::backgroundAir}) {
        auto& source = object.CreateChild("Track").AddComponent<AudioSource>();
        source.loop = true;
        music->*track = &source;
      }
      object.AddComponent<LoopHandOver>();
    });
  }
  AudioSource& Music() { return *music->backgroundAudio.Get(); }
  AudioSource& Air() { return *music->backgroundAir.Get(); }
  // Counts by clip name among the recorded starts, so it shows a restart that IsPlaying alone
  // would miss.
  static long Starts(const std::string& clip) {
    return std::count(Audio::RecentStarts().begin(), Audio::RecentStarts().end(), clip);
  }

  fixtures::ScratchPrefs prefs;
  // Null until LoadWaitingMusic has run; Music and Air dereference it unchecked, so load first.
  BackgroundAudio* music = nullptr;
};

TEST_F(LoopHandOverTest, TheLoopsArriveOnAFrameAndStartOnceAsTheSoundSwitchSays) {
  struct Case {
    int sound;  // the stored switch: 0 on, anything else off
    bool playing;
  };
  for (const Case& c : {Case{0, true}, Case{1, false}}) {
    SCOPED_TRACE("Sound " + std::to_string(c.sound));
    // Stored before the scene loads, so the music finds this round's value whenever it reads the
    // switch.
    platform::Prefs::SetInt("Sound", c.sound);
    // Both rounds share one test, and the first leaves a start behind that would spoil the second
    // round's count of 0.
    Audio::ForgetStarts();
    LoadWaitingMusic();
    EXPECT_EQ(Music().clip, nullptr) << "nothing handed over before the first frame step";
    // More than one frame, so a hand-over repeated on later frames would show up as extra starts.
    Frames(3);
    EXPECT_EQ(Music().clip, AudioSynth::MusicLoop());
    EXPECT_EQ(Air().clip, AudioSynth::AirLoop());
    EXPECT_EQ(Music().IsPlaying(), c.playing);
    EXPECT_EQ(Air().IsPlaying(), c.playing);
    EXPECT_EQ(Starts("music loop"), c.playing ? 1 : 0) << "started once, not again on later frames";
  }
}

TEST_F(LoopHandOverTest, FinishHandsOverAtOnceAndTheLaterFramesLeaveTheMusicAlone) {
  LoadWaitingMusic();
  // No frame has run yet, so the clips checked next can only have come from this call.
  LoopHandOver::Finish();
  EXPECT_EQ(Music().clip, AudioSynth::MusicLoop());
  EXPECT_TRUE(Music().IsPlaying());
  EXPECT_TRUE(Air().IsPlaying());
  Frames(3);
  // A second call with nothing left to hand over must not restart the tracks.
  LoopHandOver::Finish();
  EXPECT_EQ(Starts("music loop"), 1);
  EXPECT_EQ(Starts("air loop"), 1);
}

TEST(LoopPreparationTest, LoopsAskedForWhileTheWorkersRunAreTheOnesTheyMade) {
  auto loops = AudioSynth::PrepareLoops();
  // Asked at once: this waits for the worker rather than building a second copy.
  const auto music = AudioSynth::MusicLoop();
  const auto air = AudioSynth::AirLoop();
  // Waits for the preparation to end; only then must LoopsReady be true.
  loops.get();
  EXPECT_TRUE(AudioSynth::LoopsReady());
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->name, "music loop");
  EXPECT_EQ(air->name, "air loop");
  // The same object again, so finishing the preparation did not replace the clip already given
  // out.
  EXPECT_EQ(AudioSynth::MusicLoop(), music);
}

}  // namespace
