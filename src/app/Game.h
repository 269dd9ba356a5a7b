// Start-up and the main loop: the save, the log, the window, then step and draw.
#pragma once

#include "app/Options.h"

int RunGame(const Options& options);
