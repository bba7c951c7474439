#pragma once
#include "platform/behaviour.h"

// The heads-up display.
class LevelFillBarPanel : public platform::Behaviour {};
