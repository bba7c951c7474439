#pragma once
// The game's kinds of particle burst and how each looks: sparks, smoke, the flash of a strike, a
// virus's death and healing. The builders start from a preset and change what their effect needs.
#include "platform/rendering/particle_burst.h"

enum class BurstKind { Sparks, Smoke, Strike, Death, Healing };

platform::BurstSettings BurstPreset(BurstKind kind);
