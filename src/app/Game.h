// Start-up and the main loop: the save, the log, the window, then step and draw.
#pragma once

#include "app/Options.h"

int RunGame(const Options& options);

// Leaving the game (another app, a lost focus) pauses a run on its pause panel and stops
// the music; coming back leaves the run paused until the player resumes it.
void ApplicationPaused(bool paused);

// Tells the player on the message box of the screen in front of them that the save failed.
void ShowSaveFailure();
