#pragma once
#include "platform/behaviour.h"

// The virus spawner and its pool of slot numbers.
class GenerateVirus : public platform::Behaviour {};
