#pragma once
#include "platform/behaviour.h"

// The character: turning, life, score and firing.
class Player : public platform::Behaviour {};
