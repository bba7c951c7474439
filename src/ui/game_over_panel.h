#pragma once
#include "platform/behaviour.h"

// The game-over panel.
class GameOverPanel : public platform::Behaviour {};
