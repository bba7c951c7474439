#pragma once
#include "platform/behaviour.h"

// The level-passed panel.
class GameWinPanel : public platform::Behaviour {};
