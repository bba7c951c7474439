#include "flow/script_manger.h"

#include <string>

#include <algorithm>

#include "data/pref_keys.h"
#include "platform/interface/device.h"
#include "platform/objects/log.h"
#include "platform/rendering/material.h"
#include "platform/storage/prefs.h"
#include "player/player.h"
#include "ui/audio_manger.h"
#include "ui/background_audio.h"

namespace {

// 0 means on; anything else off.
void ToggleSwitch(const char* key) { platform::Prefs::SetInt(key, platform::Prefs::GetInt(key) == 0 ? 1 : 0); }

// The stored skin, pulled into the list: a value left by an older build with more skins (or a
// damaged store) must not index past the end.
// A stored skin that is not in the list (a build with fewer skins) wears the first, and says so.
int StoredSkin(int skinCount) {
  const int stored = platform::Prefs::GetInt(pref_keys::kPlayerSkin);
  if (stored >= 0 && stored < skinCount) return stored;
  platform::Log::Info("Stored skin " + std::to_string(stored) + " is not one of the " + std::to_string(skinCount) +
                      " skins; wearing the first");
  return 0;
}

int SkinCount(const Player* player) { return player != nullptr ? static_cast<int>(player->playerSkin.size()) : 0; }

}  // namespace

void ScriptManger::OnCreate() { instance = this; }

void ScriptManger::Sound_On_Off() {
  ToggleSwitch(pref_keys::kSound);
  if (AudioManger* effects = AudioManger::instance.Get()) effects->SoundImageSet();
  if (BackgroundAudio* music = BackgroundAudio::instance.Get()) music->Background_Audio();
}

void ScriptManger::Vibrate_On_Off() {
  ToggleSwitch(pref_keys::kVibrate);
  if (AudioManger* effects = AudioManger::instance.Get()) effects->VibrateImageSet();
}

void ScriptManger::Vibrate_Device() {
  if (platform::Prefs::GetInt(pref_keys::kVibrate) == 0) platform::Device::Vibrate();
}

void ScriptManger::PlayerSkinSet() {
  Player* character = player.Get();
  const int count = SkinCount(character);
  if (count == 0 || !character->playerMaterial) return;
  const auto& skin = character->playerSkin[static_cast<std::size_t>(StoredSkin(count))];
  character->playerMaterial->SetMainTexture(skin);
  character->playerMaterial->SetTexture(platform::Material::kEmissionMap, skin);
}

void ScriptManger::PlayerSkinNext() {
  const int count = SkinCount(player.Get());
  if (count == 0) return;
  const int skin = StoredSkin(count);
  platform::Prefs::SetInt(pref_keys::kPlayerSkin, skin < count - 1 ? skin + 1 : 0);
  PlayerSkinSet();
}

void ScriptManger::PlayerSkinPrevious() {
  const int count = SkinCount(player.Get());
  if (count == 0) return;
  const int skin = StoredSkin(count);
  platform::Prefs::SetInt(pref_keys::kPlayerSkin, skin <= 0 ? count - 1 : skin - 1);
  PlayerSkinSet();
}
