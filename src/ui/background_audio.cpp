/*
 * Starts or stops both tracks together from the stored sound switch, and on creation hands its
 * instance handle to ClaimLongLivedInstance.
 */
#include "ui/background_audio.h"

#include "data/pref_keys.h"
#include "platform/storage/prefs.h"
#include "services/long_lived_service.h"

void BackgroundAudio::OnCreate() { ClaimLongLivedInstance(*this, instance); }

void BackgroundAudio::Background_Audio() {
  const bool muted = platform::Prefs::GetInt(pref_keys::kSound) != 0;
  for (const auto& track : {backgroundAudio, backgroundAir}) {
    platform::AudioSource* source = track.Get();
    // A track without a source is passed over, so the other still follows the switch.
    if (source == nullptr) continue;
    if (muted) {
      source->Stop();
    } else {
      // Both tracks run under the whole game, so they always loop.
      source->loop = true;
      source->Play();
    }
  }
}
