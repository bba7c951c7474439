/*
 * Puts each synthesised sound through the same checks on its samples: length, loudness, quiet ends
 * and no sudden jumps. One table supplies the makers and limits, and its loop flag decides which
 * sounds must be stereo and are also checked across the wrap from end to start. Level and Peak
 * measure a range of frames as a fraction of full scale, over all channels together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/interface/audio.h"
#include "scenes/audio_synth.h"

namespace {

using platform::AudioClip;

// Every synthesized sound, with the length it is meant to have.
struct SynthCase {
  std::string name;
  std::function<std::shared_ptr<const AudioClip>()> make;
  double minSeconds;
  double maxSeconds;
  // Loops must have two channels and the other sounds one.
  bool loops;
};

std::vector<SynthCase> SynthCases() {
  return {
      {"shot", AudioSynth::Shot, 0.05, 0.4, false},
      {"strike", AudioSynth::Strike, 0.1, 0.6, false},
      {"kill pop", AudioSynth::KillPop, 0.05, 0.5, false},
      {"win jingle", AudioSynth::WinJingle, 0.8, 1.6, false},
      {"heartbeat", AudioSynth::Heartbeat, 0.4, 1.5, false},
      {"click", AudioSynth::Click, 0.01, 0.15, false},
      {"music loop", AudioSynth::MusicLoop, 8.0, 16.0, true},
      {"air loop", AudioSynth::AirLoop, 8.0, 16.0, true},
  };
}

// Root mean square of the interleaved samples: a steady 16384 gives 0.5. The range must lie inside
// the clip and hold at least one frame, since the sum is divided by its size.
double Level(const AudioClip& clip, std::size_t firstFrame, std::size_t frames) {
  double sum = 0;
  const auto channels = static_cast<std::size_t>(clip.channels);
  for (std::size_t i = firstFrame * channels; i < (firstFrame + frames) * channels; ++i)
    sum += static_cast<double>(clip.samples[i]) * clip.samples[i];
  return std::sqrt(sum / static_cast<double>(frames * channels)) / 32768.0;
}

// The largest distance from zero, in either direction. Samples are widened to int first, so -32768
// counts as 32768 and gives 1.0.
double Peak(const AudioClip& clip, std::size_t firstFrame, std::size_t frames) {
  int peak = 0;
  const auto channels = static_cast<std::size_t>(clip.channels);
  for (std::size_t i = firstFrame * channels; i < (firstFrame + frames) * channels; ++i)
    peak = std::max(peak, std::abs(static_cast<int>(clip.samples[i])));
  return peak / 32768.0;
}

TEST(AudioSynthTest, EverySoundHasItsLengthAndStaysBelowFullScale) {
  for (const SynthCase& c : SynthCases()) {
    SCOPED_TRACE(c.name);
    const auto clip = c.make();
    ASSERT_NE(clip, nullptr);
    // Compares the pointers, not the contents: a second call must return the same object.
    EXPECT_EQ(clip, c.make()) << "built once and shared";
    EXPECT_EQ(clip->channels, c.loops ? 2 : 1);
    EXPECT_GE(clip->Seconds(), c.minSeconds);
    EXPECT_LE(clip->Seconds(), c.maxSeconds);
    // Loud enough to hear, with headroom so a few sounds at once do not clip.
    const double peak = Peak(*clip, 0, clip->FrameCount());
    EXPECT_GT(peak, 0.05);
    EXPECT_LT(peak, 0.9);
  }
}

TEST(AudioSynthTest, SoundsStartAndEndWithoutAClick) {
  const std::size_t oneMs = AudioClip::kSampleRate / 1000;
  const std::size_t tenMs = AudioClip::kSampleRate / 100;
  for (const SynthCase& c : SynthCases()) {
    SCOPED_TRACE(c.name);
    const auto clip = c.make();
    const auto channels = static_cast<std::size_t>(clip->channels);
    // Also keeps the unsigned subtraction of ten milliseconds from the frame count below from
    // wrapping round.
    ASSERT_GT(clip->FrameCount(), 2 * tenMs);
    for (std::size_t ch = 0; ch < channels; ++ch) {
      // 330 of 32768 is about one percent of full scale.
      EXPECT_LT(std::abs(clip->samples[ch]), 330) << "first sample, channel " << ch;
      // The last frame fills the final entries, one per channel: with 800 stereo samples these are
      // 798 and 799.
      EXPECT_LT(std::abs(clip->samples[clip->samples.size() - channels + ch]), 330) << "last sample, channel " << ch;
    }
    // The tail has died away instead of being cut off.
    EXPECT_LT(Level(*clip, clip->FrameCount() - tenMs, tenMs), 0.01);
    // A loop wraps from its silent end to its start, which must rise from silence too.
    if (c.loops) {
      EXPECT_LT(Peak(*clip, 0, oneMs), 0.02);
    }
  }
}

TEST(AudioSynthTest, NoSampleJumpsLikeAClick) {
  for (const SynthCase& c : SynthCases()) {
    SCOPED_TRACE(c.name);
    const auto clip = c.make();
    const auto channels = static_cast<std::size_t>(clip->channels);
    int largest = 0;
    // Samples are interleaved, so the previous sample of the same channel lies a whole frame back.
    // Starting at the second frame keeps that index in range.
    for (std::size_t i = channels; i < clip->samples.size(); ++i)
      largest = std::max(largest, std::abs(clip->samples[i] - clip->samples[i - channels]));
    // Playback of a loop goes from the last frame straight to the first, so that step is measured
    // as well.
    if (c.loops)
      for (std::size_t ch = 0; ch < channels; ++ch)
        largest = std::max(largest, std::abs(clip->samples[ch] - clip->samples[clip->samples.size() - channels + ch]));
    // 32768 / 5 is 6553 in whole numbers, so a step of a fifth of full scale fails.
    EXPECT_LT(largest, 32768 / 5);
  }
}

}  // namespace
