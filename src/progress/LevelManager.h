// Owner of the current level and of the three kill counters: counts kills towards the
// level's goals, starts the boss once they are met, and after the boss pays the reward and
// moves on to the next level. Also writes the goal texts the menus and the overlay show.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "progress/Level.h"
#include "progress/LevelProperty.h"

class LevelManager : public Component, public Singleton<LevelManager> {
  public:
    static constexpr const char* KEY_PREFIX_PROPERTY = "level_property_";
    // Raised with the level first thing when it is unlocked; its handlers go with the run.
    static inline PerContext<std::vector<std::function<void(Level&)>>, LevelManager>
        onUnlockAchievement;

    std::vector<LevelProperty> listProps;  // set up by the scene: one per kill kind
    std::unique_ptr<Level> curLevel;

    // Records the one instance (a later copy removes its own object), then loads the
    // counters and builds the level from the stored level number.
    void OnCreate() override;

    void LoadProperties();
    void LoadLevel();
    // The daily challenge's level, built from the random source as it stands (seeded with the
    // day); the stored level is untouched and comes back with LoadLevel().
    void StartDaily(int number);
    Level& getCurrentLevel();
    const std::vector<ConditionLevel>& getListCurrentCondition();
    LevelProperty* GetProperty(PropertyType type);

    // Both refresh the goal text of the in-game overlay. AddValue adds to the stored count.
    void SetValue(PropertyType type, int value);
    void AddValue(PropertyType type, int value);
    void ResetAllPropertiesLevel();

    // After every kill: once all goals are met, reset the counters and bring on the boss.
    void CheckLevel();
    // After the boss, with the field clear: pay the reward and start the next level.
    void UnLockLevel();

    // One enemy kind per goal of the current level, in goal order.
    std::vector<TYPE_ENEMY> GetListEnemyCurLevel();
    TYPE_ENEMY GetBossCurrentLevel();
    // Each goal on its own line: its text, a blank and the coloured progress.
    std::string getCurrentLevelDesc();
    // Erases every stored key: all progress is gone.
    void ClearData();
};
