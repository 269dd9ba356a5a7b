// Full-screen videos the player did not ask for (the interstitials, and the game-over video
// every fourth game over) go through here, and are paced: none in a player's first runs, and
// then at most one every few minutes of play. The requests themselves come where they always
// did; rewarded videos are the player's choice and are never paced.
#pragma once

namespace Interstitials {
struct Pacing {
    int freeRuns = 2;            // the player's first runs show none
    float minPlaySeconds = 180;  // of play between two
};
// From the settings ("interstitialFreeRuns", "interstitialMinPlaySeconds") unless set here.
void SetPacing(const Pacing& pacing);
Pacing CurrentPacing();

// An interstitial (or, with video, the game-over video) is due: shown when the pacing allows.
// True when it was shown.
bool Request(bool video = false);
// A single-player run began: counted in the save, so the first runs are a player's first.
void NoteRunStarted();
// Seconds of play went by.
void NotePlay(float seconds);
// Forget the play time since the last one (a new session, a test).
void ResetClock();
}  // namespace Interstitials
