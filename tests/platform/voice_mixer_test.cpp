/*
 * Checks how the desktop mixer turns started voices into one block of interleaved 16-bit stereo.
 * The tests start voices on numbered channels, pull frames through Mixed and compare exact
 * samples, so no sound device is needed. A voice's position lives in the mixer and carries over
 * from one pull to the next, which makes the order and size of the pulls part of the expected
 * results.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/desktop/voice_mixer.h"

namespace {

using platform::VoiceMixer;
using Samples = std::vector<int16_t>;

VoiceMixer::Samples Stereo(Samples samples) { return std::make_shared<const Samples>(std::move(samples)); }

Samples Mixed(VoiceMixer& mixer, std::size_t frames) {
  // A frame is two samples, left then right. The non-zero fill makes the silence checks fail if
  // Mix leaves part of the buffer unwritten.
  Samples out(frames * 2, 12345);  // whatever the device's buffer held before
  mixer.Mix(out);
  return out;
}

TEST(VoiceMixerTest, VoicesAddUpAndClipAtFullScaleInsteadOfWrapping) {
  VoiceMixer mixer;
  // 30000 + 30000 is 60000, which is held at 32767, while 1000 + 2000 fits and stays 3000.
  mixer.Start(0, Stereo({30000, -30000, 1000, -1000}), 1, false);
  mixer.Start(1, Stereo({30000, -30000, 2000, -2000}), 1, false);
  EXPECT_EQ(Mixed(mixer, 2), (Samples{32767, -32768, 3000, -3000}));
}

TEST(VoiceMixerTest, AOneShotVoiceEndsInSilenceAndALoopWrapsOnWholeFrames) {
  VoiceMixer mixer;
  mixer.Start(0, Stereo({1, 2, 3, 4}), 1, false);
  // An odd sample count is half a frame too many: the loop wraps before it, so left stays left.
  mixer.Start(3, Stereo({10, 20, 30, 40, 50}), 1, true);
  EXPECT_EQ(Mixed(mixer, 5), (Samples{11, 22, 33, 44, 10, 20, 30, 40, 10, 20}));
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_TRUE(mixer.IsPlaying(3));
  EXPECT_FALSE(mixer.IsPlaying(1)) << "a channel never started";
  // Five frames of a two-frame loop end after its first frame, so this pull begins at the second.
  EXPECT_EQ(Mixed(mixer, 1), (Samples{30, 40}));
  mixer.Halt(3);
  EXPECT_FALSE(mixer.IsPlaying(3));
  EXPECT_EQ(Mixed(mixer, 1), (Samples{0, 0}));
}

TEST(VoiceMixerTest, VolumeScalesTheVoiceWithinZeroToOne) {
  struct Case {
    float volume;
    Samples expected;
  };
  const Case cases[] = {
      {0, {0, 0}}, {1, {20000, -20000}}, {0.5f, {10000, -10000}}, {2, {20000, -20000}}, {-1, {0, 0}},
  };
  for (const Case& c : cases) {
    VoiceMixer mixer;
    mixer.Start(0, Stereo({20000, -20000}), c.volume, true);
    // Out-of-range volumes are clamped: 2 acts as 1 and -1 as 0.
    EXPECT_EQ(Mixed(mixer, 1), c.expected) << "volume " << c.volume;
    EXPECT_TRUE(mixer.IsPlaying(0)) << "a silent voice still plays";
  }
  VoiceMixer mixer;
  mixer.Start(0, Stereo({20000, -20000}), 1, true);
  mixer.SetVolume(0, 0.25f);
  EXPECT_EQ(Mixed(mixer, 1), (Samples{5000, -5000})) << "a playing voice takes the new volume";
}

TEST(VoiceMixerTest, PauseHoldsEveryVoiceWhereItIsAndResumeGoesOnFromThere) {
  VoiceMixer mixer;
  mixer.Start(0, Stereo({1, 1, 2, 2, 3, 3}), 1, false);
  EXPECT_EQ(Mixed(mixer, 1), (Samples{1, 1}));
  mixer.SetPaused(true);
  mixer.Start(1, Stereo({100, 100}), 1, false);  // started while held: waits with the rest
  // While paused, mixing writes zeros and moves no voice on.
  EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0, 0, 0}));
  EXPECT_TRUE(mixer.IsPlaying(0));
  EXPECT_TRUE(mixer.IsPlaying(1));
  mixer.SetPaused(false);
  // Voice 0 goes on at its second frame: 2 + 100 gives 102, then 3 alone, then silence.
  EXPECT_EQ(Mixed(mixer, 3), (Samples{102, 102, 3, 3, 0, 0}));
}

TEST(VoiceMixerTest, NothingToPlayIsRefusedQuietly) {
  VoiceMixer mixer;
  mixer.Start(0, nullptr, 1, true);
  mixer.Start(1, Stereo({7}), 1, true);  // not even one frame
  mixer.Start(-1, Stereo({1, 1}), 1, true);
  mixer.Halt(9);
  mixer.SetVolume(9, 1);
  EXPECT_FALSE(mixer.IsPlaying(0));
  EXPECT_FALSE(mixer.IsPlaying(1));
  EXPECT_FALSE(mixer.IsPlaying(-1));
  EXPECT_EQ(Mixed(mixer, 2), (Samples{0, 0, 0, 0}));
}

}  // namespace
