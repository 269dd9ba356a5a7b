// The player's best score; everything else of the profile lives in the stored keys.
#pragma once

#include "platform/Component.h"
#include "platform/Singleton.h"

class Profile : public Component, public Singleton<Profile> {
  public:
    static Profile* Instance() { return FindOrMake(); }
    static constexpr const char* KEY_BEST_SCORE = "BestScore";
    int GetBestScore() const;
    // Stores the score and commits the save at once.
    void SaveBestScore(int score);
};
