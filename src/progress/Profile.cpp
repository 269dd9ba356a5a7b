#include "progress/Profile.h"

#include "platform/Store.h"

int Profile::GetBestScore() const {
    return Prefs::GetInt(KEY_BEST_SCORE);
}

void Profile::SaveBestScore(int score) {
    Prefs::SetInt(KEY_BEST_SCORE, score);
    Prefs::Save();
}
