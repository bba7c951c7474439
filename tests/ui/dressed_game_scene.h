/*
 * Fills a main scene's sound, vibration, music and skin fields with small in-memory objects, so
 * that a test can work the switches and see what changed. SetUp puts a null audio back end in
 * place, LoadDressedGame hands Dress to the base fixture's loader, and VoiceOf and Starts then
 * read from the sink what each source did. Icons, material and skins are held by the fixture and
 * not by a scene, so a test can compare them by pointer after a reload.
 */
#pragma once
// The minimal main scene with what the switches and skins work on: sound sources and switch
// icons on the sound-effects manager, the background music (as the boot scene would bring
// it), and a character with a material and four skins. Audio goes to a null sink the test reads.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/game_scene.h"
#include "platform/interface/audio.h"
#include "platform/headless/null_audio.h"
#include "platform/rendering/material.h"
#include "platform/rendering/texture.h"
#include "ui/audio_manger.h"
#include "ui/background_audio.h"

namespace fixtures {

class DressedGameSceneTest : public GameSceneTest {
 protected:
  static constexpr int kSkins = 4;

  void SetUp() override {
    GameSceneTest::SetUp();
    auto installed = std::make_unique<platform::NullAudio>();
    // The plain pointer has to be taken before the move, which leaves `installed` empty. It owns
    // nothing and is good only while this sink stays installed.
    sink = installed.get();
    platform::Audio::Install(std::move(installed));
  }
  void TearDown() override {
    // The pause flag is static and would carry over into the next test, so it is cleared before
    // the sink is taken out.
    platform::Audio::SetPaused(false);
    platform::Audio::Install(nullptr);
  }

  void LoadDressedGame() {
    LoadGame([this](GameController& controller) { Dress(*controller.gameObject().scene(), *controller.playerScript); });
  }
  // The main scene once more, as home and next do.
  void ReloadMainScene() {
    engine().scenes().LoadScene(kMainSceneName);
    // LoadScene alone does not finish the job: one frame creates the objects and the next runs
    // their start-up.
    Frames(2);
  }

  const platform::NullAudio::Voice* VoiceOf(const platform::Handle<platform::AudioSource>& source) const {
    return sink->Find(source->voice());
  }
  bool Playing(const platform::Handle<platform::AudioSource>& source) const { return source->IsPlaying(); }
  // A source the sink has no voice for counts as zero starts, so a test can ask about a sound that
  // was not played yet.
  int Starts(const platform::Handle<platform::AudioSource>& source) const {
    const platform::NullAudio::Voice* voice = VoiceOf(source);
    return voice != nullptr ? voice->starts : 0;
  }

  platform::NullAudio* sink = nullptr;
  // Index 0 is the picture for on and index 1 the one for off; the vibration pair keeps the same
  // order.
  std::array<std::shared_ptr<platform::Texture>, 2> soundIcons{platform::Texture::Solid({0, 1, 0, 1}, "sound on"),
                                                                platform::Texture::Solid({1, 0, 0, 1}, "muted")};
  std::array<std::shared_ptr<platform::Texture>, 2> vibrateIcons{platform::Texture::Solid({0, 0, 1, 1}, "vibrate on"),
                                                                  platform::Texture::Solid({1, 1, 0, 1}, "vibrate off")};
  std::shared_ptr<platform::Material> body = std::make_shared<platform::Material>();
  std::vector<std::shared_ptr<platform::Texture>> skins;
  platform::Handle<BackgroundAudio> music;

 private:
  static platform::AudioSource& Source(platform::GameObject& owner, const std::string& name) {
    auto& source = owner.CreateChild(name).AddComponent<platform::AudioSource>();
    auto clip = std::make_shared<platform::AudioClip>();
    clip->name = name;
    // The clip has samples, so it is not an empty one, but all of them are zero.
    clip->samples.assign(441, 0);
    source.clip = std::move(clip);
    return source;
  }

  // Written so that it can run again for a later copy of the scene: the effects and player fields
  // are filled anew, while `music` and `skins` keep what the first run gave them.
  void Dress(platform::Scene& s, Player& player) {
    AudioManger& effects = *game().audio;
    platform::GameObject& holder = effects.gameObject();
    effects.killAudio = &Source(holder, "Kill");
    effects.buttonClickAudio = &Source(holder, "Click");
    effects.winAudio = &Source(holder, "Win");
    effects.overAudio = &Source(holder, "Over");
    effects.gunAudio = &Source(holder, "Gun");
    effects.playerHeartAudio = &Source(holder, "Heart");
    effects.soundImage = soundIcons;
    effects.vibrateImage = vibrateIcons;

    auto& background = s.CreateObject("Background Audio").AddComponent<BackgroundAudio>();
    background.backgroundAudio = &Source(background.gameObject(), "Music");
    background.backgroundAir = &Source(background.gameObject(), "Air");
    if (!music) music = &background;  // the first copy is the one that stays

    // The textures are made once and then reused, because tests find a skin by its pointer. The
    // red part tells them apart: 0, 0.2, 0.4 and 0.6 for skins 0 to 3.
    if (skins.empty())
      for (int i = 0; i < kSkins; ++i)
        skins.push_back(platform::Texture::Solid({0.2f * static_cast<float>(i), 0.5f, 0.5f, 1}, "skin " + std::to_string(i)));
    player.playerMaterial = body;
    player.playerSkin = skins;
  }
};

}  // namespace fixtures
