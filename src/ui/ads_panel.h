#pragma once
#include "platform/behaviour.h"

// The revive offer.
class AdsPanel : public platform::Behaviour {};
