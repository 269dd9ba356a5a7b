/*
 * Turns achievement kinds into names and back, and builds from those names the store keys that
 * hold an achievement's unlocked and claimed flags. LoadValue fills both flags in memory from the
 * store, SetValue writes the unlocked one to memory and store alike, and SetClaimd writes to the
 * store alone.
 */
#include "progress/Achievement.h"

#include <array>

#include "platform/Store.h"
#include "progress/AchievementManager.h"

namespace {
// Entry i must name the enumerator with value i, since both lookups go by position. Renaming an
// entry also changes the store keys, so flags already saved under the old name would no longer be
// found.
constexpr std::array<std::string_view, 15> kNames{
    "Play30Minutes",   "Kill100Archer",  "Kill1000Archer",   "Kill100Runner",      "Kill1000Runner",
    "Kill100Magic",    "Kill10000Magic", "Kill500Enemy",     "Kill1000Enemy",      "Kill5000Enemy",
    "HaveSpearFreeze", "HaveSpearFire",  "HaveSpearPoision", "HaveSpearExplosion", "Limit"};
}  // namespace

std::string_view EnumName(AchievementType v) {
    const auto i = static_cast<int32_t>(v);
    return i >= 0 && size_t(i) < kNames.size() ? kNames[size_t(i)] : std::string_view{};
}

bool ParseAchievementType(std::string_view name, AchievementType& out) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            out = AchievementType(int32_t(i));
            return true;
        }
    return false;
}

std::string Achievement::GetSaveString() const {
    return AchievementManager::KEY_PREFIX_ACHIEVEMENT + ToString();
}

std::string Achievement::GetSaveClaimString() const {
    return AchievementManager::KEY_CLAIM_ACHIEVEMENT + ToString();
}

void Achievement::SetValue(bool unlocked) {
    unclocked = unlocked;
    Prefs::SetInt(GetSaveString(), unlocked ? 1 : 0);
}

void Achievement::LoadValue() {
    unclocked = Prefs::GetInt(GetSaveString()) == 1;
    claimed = Prefs::GetInt(GetSaveClaimString()) == 1;
}

void Achievement::SetClaimd() const {
    Prefs::SetInt(GetSaveClaimString(), 1);
}
