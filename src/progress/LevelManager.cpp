/*
 * Ties the kill counters to the goals of the current level. Kills arrive through AddValue, and
 * CheckLevel compares the goals with the progress made, zeroes the counters and hands over to the
 * run. UnLockLevel then announces the finished level, has the run pay for it, stores the next
 * number and builds the next level. Levels are held in curLevel and replaced whole, so references
 * to one or to its goals last only until the next LoadLevel, StartDaily or UnLockLevel.
 */
#include "progress/LevelManager.h"

#include "config/Counters.h"
#include "config/GameConfig.h"
#include "config/Run.h"
#include "config/Screens.h"
#include "config/Sound.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"

namespace {

void RefreshGoalText() {
    if (Screens* screens = Screens::Current()) screens->UpdateLevelInGame();
}

}  // namespace

void LevelManager::OnCreate() {
    if (!ClaimFirst()) world().Destroy(gameObject());
    LoadProperties();
    LoadLevel();
}

void LevelManager::LoadProperties() {
    for (LevelProperty& prop : listProps) prop.LoadValue();
}

// The goals are drawn again on each call, so loading the same stored number twice can give
// different goals.
void LevelManager::LoadLevel() {
    curLevel = std::make_unique<Level>(Counters::Load(GameConfig::TextLevel));
}

// The counters are zeroed in the store as well, so kills made towards the stored level's goals do
// not survive a daily run.
void LevelManager::StartDaily(int number) {
    ResetAllPropertiesLevel();
    curLevel = std::make_unique<Level>(number);
}

Level& LevelManager::getCurrentLevel() {
    if (!curLevel) LoadLevel();
    return *curLevel;
}

const std::vector<ConditionLevel>& LevelManager::getListCurrentCondition() {
    return getCurrentLevel().conditions;
}

// Returns the first counter of that kind, or null when the scene set up none. The pointer leads
// into listProps and must not be kept across a change to that list.
LevelProperty* LevelManager::GetProperty(PropertyType type) {
    for (LevelProperty& prop : listProps)
        if (prop.type == type) return &prop;
    return nullptr;
}

void LevelManager::SetValue(PropertyType type, int value) {
    if (LevelProperty* prop = GetProperty(type)) prop->SetValue(value);
    RefreshGoalText();
}

void LevelManager::AddValue(PropertyType type, int value) {
    // Summed from the store, which is always current, not from the count in memory.
    if (LevelProperty* prop = GetProperty(type)) prop->SetValue(Counters::Add(prop->GetValue(), value));
    RefreshGoalText();
}

void LevelManager::ResetAllPropertiesLevel() {
    Prefs::Batch afresh;
    SetValue(PropertyType::NumberKillArcher, 0);
    SetValue(PropertyType::NumberKillRunner, 0);
    SetValue(PropertyType::NumberKillMagic, 0);
}

// Goals count only together: with two goals and one met, the call ends without touching anything.
void LevelManager::CheckLevel() {
    Level& level = getCurrentLevel();
    if (level.unclocked) return;
    size_t met = 0;
    for (const ConditionLevel& goal : level.conditions)
        if (goal.IsActive()) ++met;
    if (met < level.conditions.size()) return;

    // Zeroed before the run is told, so OnLevelGoalsMet already finds fresh counters.
    ResetAllPropertiesLevel();
    if (Run* run = Run::Current()) run->OnLevelGoalsMet();
}

void LevelManager::UnLockLevel() {
    // The level passed, its reward and the next level are kept together.
    Prefs::Batch passed;
    // Copied first: a handler may attach or detach handlers while it runs.
    if (!onUnlockAchievement->empty()) {
        auto handlers = *onUnlockAchievement;
        for (auto& handler : handlers)
            if (handler) handler(getCurrentLevel());
    }
    const Level& finished = getCurrentLevel();
    Run* run = Run::Current();
    if (run) run->OnLevelUnlocked(finished.bonusType, finished.bonus);
    if (finished.bonusType == LevelBonusType::Gold) PlaySound(SoundType::CoinDrop);

    // Counted on from the stored number, not from the level in memory. A stored 9 becomes 10, and
    // level 10 is built below.
    const int newLevel = Counters::Add(Counters::Load(GameConfig::TextLevel), 1);
    Prefs::SetInt(GameConfig::TextLevel, newLevel);

    // `finished` is gone from here on.
    curLevel = std::make_unique<Level>(newLevel);
    // Told last, so that the run finds the new level when it asks for the current one.
    if (run) run->OnLevelStarted(newLevel);
}

std::vector<TYPE_ENEMY> LevelManager::GetListEnemyCurLevel() {
    std::vector<TYPE_ENEMY> kinds;
    for (const ConditionLevel& goal : getListCurrentCondition()) {
        switch (goal.type) {
            case PropertyType::NumberKillArcher:
                kinds.push_back(TYPE_ENEMY::ARCHER);
                break;
            case PropertyType::NumberKillRunner:
                kinds.push_back(TYPE_ENEMY::TANKER);
                break;
            case PropertyType::NumberKillMagic:
                kinds.push_back(TYPE_ENEMY::MAGIC);
                break;
            default:
                break;
        }
    }
    return kinds;
}

// Draws anew on each call, so with two goals two calls can name different kinds. A caller that
// needs one boss must keep the answer.
TYPE_ENEMY LevelManager::GetBossCurrentLevel() {
    const std::vector<TYPE_ENEMY> kinds = GetListEnemyCurLevel();
    if (kinds.empty()) return TYPE_ENEMY::ARCHER;  // a level always has a goal; just in case
    return kinds[size_t(Random::Range(0, int(kinds.size())))];
}

std::string LevelManager::getCurrentLevelDesc() {
    std::string text;
    for (const ConditionLevel& goal : getListCurrentCondition())
        text += goal.txtDescription + " " + goal.getProgressProp() + "\n";
    return text;
}

// Only the store is emptied here; curLevel and the counts in listProps stay as they are.
void LevelManager::ClearData() {
    Prefs::DeleteAll();
}
