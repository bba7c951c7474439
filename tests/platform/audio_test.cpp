/*
 * Checks sound playback at two levels. The AudioSource tests install a NullAudio sink as the
 * global device, play through sources in a scene and then read the sink's voice records, with no
 * sound made. The SdlAudio tests drive a real device directly by voice number, on a driver that
 * needs no sound card. The installed device, the pause flag and the list of recent starts are
 * static state of Audio, so the tests set them up and put them back themselves.
 */
#include <gtest/gtest.h>

#include <deque>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/engine_fixture.h"
#include "platform/interface/audio.h"
#include "platform/desktop/sdl_audio.h"
#include "platform/headless/null_audio.h"
#include "platform/objects/scene.h"

namespace {

using platform::Audio;
using platform::AudioClip;
using platform::AudioSource;
using platform::NullAudio;

// Makes a sine wave whose peak of 8000 lies well within int16_t, so the cast cannot overflow. At
// 0.05 radians a sample, one cycle takes about 126 samples. The sample count is cut down to a
// whole number.
std::shared_ptr<const AudioClip> Tone(std::string name, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->samples.resize(static_cast<std::size_t>(seconds * AudioClip::kSampleRate), 0);
  for (std::size_t i = 0; i < clip->samples.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
  return clip;
}

class AudioSourceTest : public fixtures::EngineTest {
 protected:
  // The raw pointer is taken before ownership moves to Audio. A test that installs another device
  // has to repoint sink, or it would go on asking the old one.
  void SetUp() override {
    EngineTest::SetUp();
    auto installed = std::make_unique<NullAudio>();
    sink = installed.get();
    Audio::Install(std::move(installed));
  }
  // The pause flag outlives a change of device, so it has to be cleared here or the next test
  // would start paused.
  void TearDown() override {
    Audio::SetPaused(false);
    Audio::Install(nullptr);
  }

  // A live source on its own object, with a clip.
  AudioSource& LiveSource(const std::string& name, bool loop = false) {
    // Goes through LoadScene for this one source; tests that need several at once create them
    // together in a callback of their own.
    AudioSource* made = nullptr;
    LoadScene([&](platform::Scene& s) {
      made = &s.CreateObject(name).AddComponent<AudioSource>();
      made->clip = Tone(name, 1.0);
      made->loop = loop;
    });
    return *made;
  }
  // ADD_FAILURE marks the test as failed but lets it run on, so a missing voice yields a static
  // blank record instead of a null dereference. Otherwise the reference points at the sink's own
  // record.
  const NullAudio::Voice& VoiceOf(const AudioSource& source) {
    const NullAudio::Voice* voice = sink->Find(source.voice());
    if (voice == nullptr) ADD_FAILURE() << "no voice for the source";
    static const NullAudio::Voice none;
    return voice != nullptr ? *voice : none;
  }

  NullAudio* sink = nullptr;
};

TEST_F(AudioSourceTest, PlayStartsTheClipOnTheSourcesOwnVoice) {
  AudioSource& music = LiveSource("music", true);
  // Set before the first Play, so Play itself has to pass the volume on to the voice.
  music.SetVolume(0.5f);
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
  const NullAudio::Voice& voice = VoiceOf(music);
  EXPECT_EQ(voice.clip, music.clip);
  EXPECT_EQ(voice.volume, 0.5f);
  EXPECT_TRUE(voice.loop);
  EXPECT_EQ(voice.starts, 1);
}

TEST_F(AudioSourceTest, PlayWhilePlayingRestartsInsteadOfLayering) {
  AudioSource& shot = LiveSource("shot");
  shot.Play();
  shot.Play();
  // Two starts with one voice playing: the second Play reused the voice instead of adding another.
  EXPECT_EQ(VoiceOf(shot).starts, 2);
  EXPECT_EQ(sink->PlayingCount(), 1u);
}

TEST_F(AudioSourceTest, StopEndsAndPlayStartsAgain) {
  AudioSource& shot = LiveSource("shot");
  shot.Play();
  shot.Stop();
  EXPECT_FALSE(shot.IsPlaying());
  shot.Play();
  EXPECT_TRUE(shot.IsPlaying());
  // The count goes on from the first start, so Stop ended the sound but kept the voice's record.
  EXPECT_EQ(VoiceOf(shot).starts, 2);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceAndResumesWithoutRestarting) {
  AudioSource* music = nullptr;
  AudioSource* air = nullptr;
  LoadScene([&](platform::Scene& s) {
    music = &s.CreateObject("music").AddComponent<AudioSource>();
    air = &s.CreateObject("air").AddComponent<AudioSource>();
    music->clip = air->clip = Tone("loop", 2.0);
  });
  music->Play();
  air->Play();
  Audio::SetPaused(true);
  EXPECT_TRUE(Audio::IsPaused());
  EXPECT_TRUE(sink->paused());
  // Paused sources keep their place: they still count as playing.
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_TRUE(air->IsPlaying());
  Audio::SetPaused(false);
  EXPECT_FALSE(sink->paused());
  // A count still at 1 means the voice was carried on; stopping it and playing it again would make
  // it 2.
  EXPECT_EQ(VoiceOf(*music).starts, 1);
  EXPECT_EQ(VoiceOf(*air).starts, 1);
  EXPECT_EQ(sink->PlayingCount(), 2u);
}

TEST_F(AudioSourceTest, ANewDeviceTakesOverThePauseButNotTheVoices) {
  AudioSource& music = LiveSource("music", true);
  music.Play();
  Audio::SetPaused(true);
  auto next = std::make_unique<NullAudio>();
  NullAudio* fresh = next.get();
  // The new device has to be told of the pause that is already in force. Voices belong to the
  // device, so the source counts as stopped until Play starts it on the new one.
  Audio::Install(std::move(next));
  sink = fresh;
  EXPECT_TRUE(fresh->paused());
  EXPECT_FALSE(music.IsPlaying());
  music.Play();
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, WithoutAnInstalledDeviceSoundsGoToASilentSink) {
  Audio::Install(nullptr);
  // Removing the device leaves a NullAudio in its place, not nothing. The cast proves that and
  // gives the test access to the voices.
  sink = dynamic_cast<NullAudio*>(&Audio::Current());
  ASSERT_NE(sink, nullptr);
  AudioSource& shot = LiveSource("shot");
  shot.Play();
  EXPECT_TRUE(shot.IsPlaying());
  EXPECT_EQ(VoiceOf(shot).starts, 1);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndReachesAPlayingVoice) {
  AudioSource& music = LiveSource("music", true);
  music.Play();
  struct Case {
    float asked;
    float kept;
  };
  // Asking for -0.5 keeps 0 and asking for 3 keeps 1. The voice is read after every change with no
  // new Play between, so SetVolume has to pass the kept value on at once.
  for (const Case c : {Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{3.0f, 1.0f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.asked);
    music.SetVolume(c.asked);
    EXPECT_EQ(music.volume(), c.kept);
    EXPECT_EQ(VoiceOf(music).volume, c.kept);
  }
  // Muted is not stopped: the voice goes on and comes back when the volume does.
  EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioSourceTest, SourcesThatCannotPlayStaySilent) {
  AudioSource* noClip = nullptr;
  AudioSource* disabled = nullptr;
  AudioSource* inactive = nullptr;
  AudioSource* onTemplate = nullptr;
  LoadScene([&](platform::Scene& s) {
    noClip = &s.CreateObject("no clip").AddComponent<AudioSource>();
    disabled = &s.CreateObject("disabled").AddComponent<AudioSource>();
    disabled->clip = Tone("d", 1);
    auto& hidden = s.CreateObject("inactive");
    inactive = &hidden.AddComponent<AudioSource>();
    inactive->clip = Tone("i", 1);
    hidden.SetActive(false);
    onTemplate = &s.CreateTemplate("template").AddComponent<AudioSource>();
    onTemplate->clip = Tone("t", 1);
  });
  // Only this source is switched off after loading; the others are ruled out by a missing clip, an
  // inactive object or being a template.
  disabled->SetEnabled(false);
  for (AudioSource* source : {noClip, disabled, inactive, onTemplate}) {
    source->Play();
    EXPECT_FALSE(source->IsPlaying()) << source->gameObject().name;
  }
  // A refused Play must not even create a voice, so the count is zero rather than four silent
  // ones.
  EXPECT_EQ(sink->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, DisablingStopsAndDestroyingFreesTheVoice) {
  AudioSource& music = LiveSource("music", true);
  music.Play();
  music.SetEnabled(false);
  EXPECT_FALSE(music.IsPlaying());
  // Played again so that the destruction below meets a voice that is in use.
  music.SetEnabled(true);
  music.Play();
  platform::Destroy(music.gameObject());
  // The voice is counted after a frame has run, which gives the destruction time to take effect.
  Frames(1);
  EXPECT_EQ(sink->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, ACopyKeepsTheSettingsAndGetsAVoiceOfItsOwn) {
  platform::GameObject* original = nullptr;
  LoadScene([&](platform::Scene& s) {
    original = &s.CreateTemplate("pop");
    auto& source = original->AddComponent<AudioSource>();
    source.clip = Tone("pop", 0.2);
    source.loop = true;
    source.SetVolume(0.3f);
  });
  auto& first = *platform::Instantiate(*original).GetComponent<AudioSource>();
  auto& second = *platform::Instantiate(*original).GetComponent<AudioSource>();
  Frames(1);
  EXPECT_EQ(first.clip, original->GetComponent<AudioSource>()->clip);
  EXPECT_TRUE(first.loop);
  EXPECT_EQ(first.volume(), 0.3f);
  first.Play();
  second.Play();
  // Were the voice number copied along with the settings, the second Play would restart the first
  // sound and the count would be 1.
  EXPECT_EQ(sink->PlayingCount(), 2u);
  EXPECT_NE(first.voice(), second.voice());
}

// The SDL audio device on SDL's dummy driver, which mixes without a sound card.
class SdlAudioTest : public testing::Test {
 protected:
  // The driver variable is needed only while the device opens, so it is removed straight after.
  // Open returns either a device or the reason for failing, and a missing driver skips the test
  // instead of failing it.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = platform::SdlAudio::Open();
    unsetenv("SDL_AUDIODRIVER");
    if (auto* reason = std::get_if<std::string>(&opened)) GTEST_SKIP() << "the dummy audio driver is missing: " << *reason;
    device = std::move(std::get<std::unique_ptr<platform::SdlAudio>>(opened));
  }

  std::unique_ptr<platform::SdlAudio> device;
};

TEST_F(SdlAudioTest, EachVoiceHasAChannelAndRestartsOnIt) {
  const auto clip = Tone("long", 10);
  device->Play(1, clip, 1, false);
  device->Play(1, clip, 1, false);
  // The second Play on voice 1 restarted it on the channel it had, so there is still one.
  EXPECT_EQ(device->ChannelCount(), 1);
  device->Play(2, clip, 0.5f, true);
  EXPECT_EQ(device->ChannelCount(), 2);
  EXPECT_TRUE(device->IsPlaying(1));
  EXPECT_TRUE(device->IsPlaying(2));
  device->Stop(1);
  EXPECT_FALSE(device->IsPlaying(1));
  EXPECT_TRUE(device->IsPlaying(2));
  // A released voice hands its channel to the next newcomer.
  device->Release(1);
  device->Play(3, clip, 1, false);
  EXPECT_EQ(device->ChannelCount(), 2);
  // A voice number that was never played is simply not playing.
  EXPECT_FALSE(device->IsPlaying(4));
}

TEST_F(SdlAudioTest, PausedVoicesStillCountAsPlaying) {
  const auto clip = Tone("long", 10);
  device->Play(1, clip, 1, true);
  // Paused before voice 2 starts, so both orders are covered: pausing a playing voice and playing
  // on a paused device.
  device->SetPaused(true);
  EXPECT_TRUE(device->IsPlaying(1));
  device->Play(2, clip, 1, false);  // starts held, like the rest
  EXPECT_TRUE(device->IsPlaying(2));
  device->SetPaused(false);
  EXPECT_TRUE(device->IsPlaying(1));
}

TEST_F(SdlAudioTest, AClipDroppedWhileItPlaysStaysValidUntilTheVoiceLetsGo) {
  auto clip = Tone("dropped", 10);
  device->Play(1, clip, 1, true);
  // The test now holds no reference to the samples, so the device has to keep them alive for as
  // long as voice 1 plays.
  clip.reset();
  // A new clip makes the device forget the dropped one; the playing voice still holds it.
  device->Play(2, Tone("next", 1), 1, false);
  EXPECT_TRUE(device->IsPlaying(1));
  device->Stop(1);
  device->Release(2);
  EXPECT_FALSE(device->IsPlaying(1));
}

TEST_F(SdlAudioTest, ClipsItCannotPlayAreRefused) {
  auto empty = std::make_shared<AudioClip>();
  // A copy of a playable clip with just the channel count changed, so nothing else can be the
  // cause of the refusal.
  auto surround = std::make_shared<AudioClip>(*Tone("six", 0.1));
  surround->channels = 6;
  device->Play(1, empty, 1, false);
  device->Play(2, surround, 1, false);
  device->Play(3, nullptr, 1, false);
  EXPECT_FALSE(device->IsPlaying(1));
  EXPECT_FALSE(device->IsPlaying(2));
  EXPECT_FALSE(device->IsPlaying(3));
  // The refusals took no channel: neither the clip without samples, nor the six-channel one, nor
  // the null pointer.
  EXPECT_EQ(device->ChannelCount(), 0);
}

TEST_F(SdlAudioTest, TheDeviceMixesOnItsOwnThreadUntilAOneShotVoiceEnds) {
  device->Play(1, Tone("blip", 0.05), 1, false);
  device->Play(2, Tone("long", 10), 1, true);
  // The dummy driver asks for samples in real time, as a sound card would.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The blip lasts 0.05 seconds, so this normally ends soon. If mixing never moved on, the
  // deadline would turn an endless wait into a failed check below.
  while (device->IsPlaying(1) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->IsPlaying(1));
  EXPECT_TRUE(device->IsPlaying(2));
}

TEST(SdlAudioOpenTest, AnUnknownDriverGivesTheReason) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto opened = platform::SdlAudio::Open();
  unsetenv("SDL_AUDIODRIVER");
  // Has to be an ASSERT, because std::get on the next line throws if a device was opened after
  // all.
  ASSERT_TRUE(std::holds_alternative<std::string>(opened));
  EXPECT_FALSE(std::get<std::string>(opened).empty());
}

TEST_F(AudioSourceTest, RecentStartsNameTheClipsStartedLatelyOldestFirst) {
  // The list is shared by the whole process, so starts from earlier tests have to go first.
  Audio::ForgetStarts();
  AudioSource* shotSource = nullptr;
  AudioSource* killSource = nullptr;
  LoadScene([&](platform::Scene& s) {
    shotSource = &s.CreateObject("shot").AddComponent<AudioSource>();
    shotSource->clip = Tone("shot", 1.0);
    killSource = &s.CreateObject("kill").AddComponent<AudioSource>();
    killSource->clip = Tone("kill", 1.0);
  });
  AudioSource& shot = *shotSource;
  AudioSource& kill = *killSource;
  shot.Play();
  kill.Play();
  shot.Play();
  kill.SetEnabled(false);
  kill.Play();  // a disabled source plays nothing, so nothing started
  EXPECT_EQ(Audio::RecentStarts(), (std::deque<std::string>{"shot", "kill", "shot"}));
  kill.SetEnabled(true);
  // Plays once for each place in the list, which pushes out the three earlier entries and leaves
  // nothing but "kill".
  for (std::size_t i = 0; i < Audio::kRecentStarts; ++i) kill.Play();
  EXPECT_EQ(Audio::RecentStarts().size(), Audio::kRecentStarts);
  EXPECT_EQ(Audio::RecentStarts().front(), "kill") << "the oldest went first";
  Audio::ForgetStarts();
}

}  // namespace
