#pragma once
#include "platform/behaviour.h"

// The main menu.
class MainPanel : public platform::Behaviour {};
