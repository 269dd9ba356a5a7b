// The player's best score; everything else of the profile lives in the stored keys.
#pragma once

#include "progress/Singleton.h"

class Profile : public Singleton<Profile> {
  public:
    static constexpr const char* KEY_BEST_SCORE = "BestScore";
    int GetBestScore() const;
    // Stores the score and commits the save at once.
    void SaveBestScore(int score);
};
