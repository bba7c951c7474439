#pragma once
#include "platform/behaviour.h"

// The pause panel.
class PausePanel : public platform::Behaviour {};
