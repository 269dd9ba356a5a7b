// One achievement: unlocked once all its conditions hold, then its bonus can be claimed once.
// Kept in the store under "achievement_" + its kind's name (1 = unlocked) and "claim_" + the
// name (1 = claimed).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "progress/Condition.h"

struct Sprite;

enum class AchievementType : int32_t {
    Play30Minutes = 0,
    Kill100Archer = 1,
    Kill1000Archer = 2,
    Kill100Runner = 3,
    Kill1000Runner = 4,
    Kill100Magic = 5,
    Kill10000Magic = 6,
    Kill500Enemy = 7,
    Kill1000Enemy = 8,
    Kill5000Enemy = 9,
    HaveSpearFreeze = 10,
    HaveSpearFire = 11,
    HaveSpearPoision = 12,
    HaveSpearExplosion = 13,
    Limit = 14
};
std::string_view EnumName(AchievementType v);
bool ParseAchievementType(std::string_view name, AchievementType& out);

class Achievement {
  public:
    std::vector<const Sprite*> avatar;
    AchievementType type = AchievementType::Play30Minutes;
    std::string name;
    std::string androidID, iosID;
    bool unclocked = false;
    bool claimed = false;
    int bonus = 0;
    std::vector<Condition> conditions;

    std::string GetSaveString() const;
    std::string GetSaveClaimString() const;
    void SetValue(bool unlocked);
    void LoadValue();
    // Stores the claim; the in-memory flag stays as it was.
    void SetClaimd() const;
    std::string ToString() const { return std::string(EnumName(type)); }
};
