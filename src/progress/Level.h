// A level, generated from its number alone: a coin reward and one or two kill goals.
#pragma once

#include <string>
#include <vector>

#include "config/Enums.h"
#include "progress/ConditionLevel.h"

class Level {
  public:
    bool unclocked = false;  // already completed
    LevelBonusType bonusType = LevelBonusType::Gold;
    int bonus = 0;  // amount of the reward (coins for Gold)
    std::vector<ConditionLevel> conditions;

    explicit Level(int level);

    // The reward as the result panel names it.
    std::string GetRewardString() const;
};
