/*
 * Reads and writes the best score directly in the store; SaveBestScore overwrites without
 * comparing, so the caller must check that the score is higher.
 */
#include "progress/Profile.h"

#include "config/Counters.h"
#include "platform/Store.h"

int Profile::GetBestScore() const {
    return Counters::Load(KEY_BEST_SCORE);
}

void Profile::SaveBestScore(int score) {
    Prefs::SetInt(KEY_BEST_SCORE, score);
    Prefs::Save();
}
