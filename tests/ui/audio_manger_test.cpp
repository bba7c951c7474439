/*
 * Checks how the stored Sound and Vibrate values rule the icons, the music, the effects and the
 * vibration: 0 is on, any other value is off. The registry's methods flip a switch, and the tests
 * then compare the store, the icon on the main panel and the state of the audio sources. The
 * scene's AudioManger plays the effects and is replaced when the main scene loads again, while the
 * music service lives on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/interface/device.h"
#include "platform/storage/prefs.h"
#include "ui/dressed_game_scene.h"

namespace {

using EffectCall = void (AudioManger::*)();
using EffectSource = platform::Handle<platform::AudioSource> AudioManger::*;

// Pairs a method that plays an effect with the source it should sound on. Both are member
// pointers, applied to one AudioManger with .*, so an effect added to kEffects goes through the
// whole muting test.
struct Effect {
  const char* name;
  EffectCall call;
  EffectSource source;
};

// Every effect that the game plays through the sound operation.
const std::vector<Effect> kEffects = {
    {"kill", &AudioManger::Kill_Audio, &AudioManger::killAudio},
    {"button click", &AudioManger::ButtonClick_Audio, &AudioManger::buttonClickAudio},
    {"win", &AudioManger::Win_Audio, &AudioManger::winAudio},
    {"gun", &AudioManger::Gun_Audio, &AudioManger::gunAudio},
    {"player heart", &AudioManger::PlayerHeart_Audio, &AudioManger::playerHeartAudio},
};

class AudioMangerTest : public fixtures::DressedGameSceneTest {
 protected:
  // Comparing shared pointers compares addresses, so the panel must show the very texture object
  // of the fixture, not just an equal picture. In the icon lists 0 is on and 1 is off.
  std::shared_ptr<platform::Texture> SoundIcon() { return game().mainPanel->soundImage->texture; }
  std::shared_ptr<platform::Texture> VibrateIcon() { return game().mainPanel->vibrateImage->texture; }
  ScriptManger& registry() { return *game().registry; }
};

TEST_F(AudioMangerTest, AFreshInstallHasSoundAndVibrationOnAndTheMusicPlaying) {
  LoadDressedGame();
  EXPECT_EQ(SoundIcon(), soundIcons[0]);
  EXPECT_EQ(VibrateIcon(), vibrateIcons[0]);
  EXPECT_TRUE(Playing(music->backgroundAudio));
  EXPECT_TRUE(Playing(music->backgroundAir));
  EXPECT_TRUE(VoiceOf(music->backgroundAudio)->loop);
  EXPECT_TRUE(VoiceOf(music->backgroundAir)->loop);
}

TEST_F(AudioMangerTest, StoredSwitchesPickTheIconsAndTheMusicAtStart) {
  struct Case {
    int sound, vibrate;
    // Indexes into the icon lists. The music depends on sound alone: with vibration off and sound
    // on it still plays.
    int soundIcon, vibrateIcon;
    bool music;
  };
  // Any value but 0 is off, not just 1.
  for (const Case& c : {Case{1, 0, 1, 0, false}, Case{0, 1, 0, 1, true}, Case{5, -1, 1, 1, false}}) {
    SCOPED_TRACE("Sound " + std::to_string(c.sound) + ", Vibrate " + std::to_string(c.vibrate));
    Restart();
    // Stored before the scene is loaded, because the start is what reads the values.
    platform::Prefs::SetInt("Sound", c.sound);
    platform::Prefs::SetInt("Vibrate", c.vibrate);
    LoadDressedGame();
    EXPECT_EQ(SoundIcon(), soundIcons[static_cast<std::size_t>(c.soundIcon)]);
    EXPECT_EQ(VibrateIcon(), vibrateIcons[static_cast<std::size_t>(c.vibrateIcon)]);
    EXPECT_EQ(Playing(music->backgroundAudio), c.music);
    EXPECT_EQ(Playing(music->backgroundAir), c.music);
  }
}

TEST_F(AudioMangerTest, MutingStopsTheMusicAtOnceAndUnmutingRestartsItFromTheStart) {
  LoadDressedGame();
  // Kept to compare against, so the test does not depend on how often loading starts the music.
  int starts = Starts(music->backgroundAudio);
  registry().Sound_On_Off();
  EXPECT_EQ(platform::Prefs::GetInt("Sound"), 1);
  EXPECT_EQ(SoundIcon(), soundIcons[1]);
  EXPECT_FALSE(Playing(music->backgroundAudio));
  EXPECT_FALSE(Playing(music->backgroundAir));
  registry().Sound_On_Off();
  EXPECT_EQ(platform::Prefs::GetInt("Sound"), 0);
  EXPECT_EQ(SoundIcon(), soundIcons[0]);
  EXPECT_TRUE(Playing(music->backgroundAudio));
  EXPECT_TRUE(Playing(music->backgroundAir));
  EXPECT_EQ(Starts(music->backgroundAudio), starts + 1) << "started again from the beginning";
}

TEST_F(AudioMangerTest, WhileMutedNoEffectPlaysAndOneStillSoundingStopsOnItsNextCall) {
  LoadDressedGame();
  AudioManger& effects = *game().audio;
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.name);
    const auto& source = effects.*effect.source;
    (effects.*effect.call)();
    (effects.*effect.call)();
    EXPECT_TRUE(Playing(source));
    // Two calls give two starts, so the second call did not let the running sound simply go on.
    EXPECT_EQ(Starts(source), 2) << "a sounding effect restarts";
  }
  // Flipped only after the first loop has left all five effects sounding, which the next loop
  // relies on.
  registry().Sound_On_Off();
  for (const Effect& effect : kEffects) {
    SCOPED_TRACE(effect.name);
    const auto& source = effects.*effect.source;
    // Checked before the call, since the first muted call is what stops the source; the second
    // then shows that it stays silent and the start count remains 2.
    EXPECT_TRUE(Playing(source)) << "muting does not cut effects already sounding";
    (effects.*effect.call)();
    EXPECT_FALSE(Playing(source));
    (effects.*effect.call)();
    EXPECT_EQ(Starts(source), 2) << "nothing starts while muted";
  }
}

TEST_F(AudioMangerTest, ALostGameHasNoSound) {
  LoadDressedGame();
  // Tries both ways, the direct call and a real loss, and neither may start the source.
  game().audio->Over_Audio();
  game().controller->LetsGo_GameStartClick();
  game().controller->Game_Over(false);
  EXPECT_EQ(Starts(game().audio->overAudio), 0);
}

TEST_F(AudioMangerTest, VibrationFollowsItsSwitchOnEveryTouch) {
  LoadDressedGame();
  // Only differences from this count are checked, so vibrations made earlier do not matter.
  uint64_t before = platform::Device::VibrationCount();
  registry().Vibrate_Device();
  registry().Vibrate_Device();
  EXPECT_EQ(platform::Device::VibrationCount(), before + 2) << "on: every touch vibrates";
  registry().Vibrate_On_Off();
  EXPECT_EQ(platform::Prefs::GetInt("Vibrate"), 1);
  EXPECT_EQ(VibrateIcon(), vibrateIcons[1]);
  registry().Vibrate_Device();
  EXPECT_EQ(platform::Device::VibrationCount(), before + 2) << "off: no vibration";
  registry().Vibrate_On_Off();
  EXPECT_EQ(platform::Prefs::GetInt("Vibrate"), 0);
  EXPECT_EQ(VibrateIcon(), vibrateIcons[0]);
  registry().Vibrate_Device();
  // Four touches in all, but the one made while switched off is not counted, hence 3.
  EXPECT_EQ(platform::Device::VibrationCount(), before + 3);
}

TEST_F(AudioMangerTest, BackInTheMainSceneTheMusicGoesOnWithoutARestartAndTheIconsFollowTheStore) {
  LoadDressedGame();
  // Turned off first so that the store differs from a fresh install; the off icon after the reload
  // must then come from the stored value.
  registry().Vibrate_On_Off();
  int starts = Starts(music->backgroundAudio);
  // Held on to so that the instance after the reload can be told from this one.
  auto effects = AudioManger::instance;
  ReloadMainScene();
  EXPECT_NE(AudioManger::instance, effects) << "a new manager for the new scene";
  EXPECT_EQ(BackgroundAudio::instance, music) << "the first music service stays";
  EXPECT_TRUE(Playing(music->backgroundAudio));
  // Playing alone would also be true of restarted music; the unchanged count shows that it ran on.
  EXPECT_EQ(Starts(music->backgroundAudio), starts);
  EXPECT_EQ(SoundIcon(), soundIcons[0]);
  EXPECT_EQ(VibrateIcon(), vibrateIcons[1]);
}

}  // namespace
