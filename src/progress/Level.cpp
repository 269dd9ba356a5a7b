#include "progress/Level.h"

#include "config/Counters.h"
#include "config/GameConfig.h"
#include "platform/Random.h"

Level::Level(int number, RandomStream& draws) {
    const int level = Counters::Clamp(number);
    bonusType = LevelBonusType::Gold;
    bonus = draws.Range(GameConfig::MinValueBonus,
                        Counters::Clamp(5LL * level + GameConfig::MaxValueBonus));
    unclocked = false;

    // Runners join the goals from level 10, casters from level 20.
    std::vector<PropertyType> kinds{PropertyType::NumberKillArcher};
    if (level >= GameConfig::HashValueLevel * GameConfig::LevelInitTanker)
        kinds.push_back(PropertyType::NumberKillRunner);
    if (level >= GameConfig::HashValueLevel * GameConfig::LevelInitMagic)
        kinds.push_back(PropertyType::NumberKillMagic);

    // Every ten levels one more kill is asked for, shared out between the goals. Each pass
    // takes one kind out of the list, so the loop test sees the list shrink.
    const int total = level / GameConfig::HashValueLevel + GameConfig::MaxEnemyPerLevel;
    int remaining = total;
    for (size_t i = 0; i < kinds.size(); ++i) {
        ConditionLevel goal;
        goal.activationValue = draws.Range(1, total);
        const int pick = draws.Range(0, int(kinds.size()));
        goal.type = kinds[size_t(pick)];
        kinds.erase(kinds.begin() + pick);
        goal.txtDescription = goal.getDescription();
        conditions.push_back(goal);
        remaining -= goal.activationValue;
        if (remaining <= 0 || kinds.empty()) {
            // The last goal takes what is left (less than drawn when the draws overshot).
            conditions.back().activationValue += remaining;
            break;
        }
    }
}

std::string Level::Describe() const {
    std::string text;
    for (const ConditionLevel& goal : conditions)
        text += goal.txtDescription + " x" + std::to_string(goal.activationValue) + "\n";
    if (!text.empty()) text.pop_back();
    return text;
}

std::string Level::GetRewardString() const {
    switch (bonusType) {
        case LevelBonusType::Spear_Fire:
            return "Spear Fire";
        case LevelBonusType::Spear_Freeze:
            return "Spear Freeze";
        case LevelBonusType::Spear_Poision:
            return "Spear Poision";
        case LevelBonusType::Spear_Explosion:
            return "Spear Exploision";
        case LevelBonusType::Helmet_Level1:
        case LevelBonusType::Helmet_Level2:
        case LevelBonusType::Helmet_Level3:
        case LevelBonusType::Helmet_Level4:
        case LevelBonusType::Helmet_Level5:
        case LevelBonusType::Helmet_Level6:
        case LevelBonusType::Helmet_Level7:
            return "Helmet Level " +
                   std::to_string(int(bonusType) - int(LevelBonusType::Helmet_Level1) + 1);
        default:
            return "Finish all mission";
    }
}
