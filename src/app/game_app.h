#pragma once
// The game as a program: the data directory and its store, the engine, the scene list, and the
// loop that runs it, headless or in a window.
#include "app/command_line.h"

// Returns the process exit status.
int RunGame(const Options& options);
