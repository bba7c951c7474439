#pragma once
#include "platform/behaviour.h"

// The power scheduler: places pickups and owns every power routine.
class PowerManager : public platform::Behaviour {};
