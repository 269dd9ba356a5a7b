// A level, generated from its number alone: a coin reward and one or two kill goals.
#pragma once

#include <string>
#include <vector>

#include "config/Enums.h"
#include "platform/Random.h"
#include "progress/ConditionLevel.h"

class Level {
  public:
    bool unclocked = false;  // already completed
    LevelBonusType bonusType = LevelBonusType::Gold;
    int bonus = 0;  // amount of the reward (coins for Gold)
    std::vector<ConditionLevel> conditions;

    // Its reward and goals drawn from `draws` (the game's random source unless given).
    explicit Level(int level, RandomStream& draws = Random::Stream());

    // The goals, one a line.
    std::string Describe() const;

    // The reward as the result panel names it.
    std::string GetRewardString() const;
};
