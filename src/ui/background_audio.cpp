#include "ui/background_audio.h"

#include "flow/long_lived_service.h"

void BackgroundAudio::OnCreate() { ClaimLongLivedInstance(*this, instance); }
