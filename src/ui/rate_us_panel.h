#pragma once
#include "platform/behaviour.h"

// The rate-us pop-up.
class RateUsPanel : public platform::Behaviour {};
