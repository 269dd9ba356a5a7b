// How hard a single-player run plays, by its score: how many enemies stand at once, the
// longest wait for the next one, and the shot interval and aim each new archer gets. The
// ladder is tuned in assets/config/difficulty.json.
#pragma once

struct Pace {
    int enemies = 0;
    float spawnSeconds = 0;  // the longest wait before the next enemy comes
    float shotSeconds = 0;   // an archer's time from one release to the next
    float aimPercent = 0;    // the chance in percent that an archer's arrow is aimed
};

namespace Difficulty {
// Where every run starts.
const Pace& Start();
// The step the score has reached, or null below the first step (nothing changes there).
const Pace* At(int score);
}  // namespace Difficulty
