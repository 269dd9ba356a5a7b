// The achievement service: running counts (kills by kind and in total, seconds played, the
// most special spears held) and the achievements unlocked when all their conditions on those
// counts hold. One instance, kept across scene loads; the game feeds it from the run and
// checks it at the end of every run and after every purchase.
#pragma once

#include <vector>

#include "config/Enums.h"
#include "platform/Component.h"
#include "platform/EngineContext.h"
#include "platform/Object.h"
#include "platform/Singleton.h"
#include "platform/UI.h"
#include "progress/Achievement.h"
#include "progress/Property.h"

class AchievementManager : public Component, public Singleton<AchievementManager> {
  public:
    static constexpr const char* KEY_PREFIX_PROPERTY = "property_";
    static constexpr const char* KEY_PREFIX_ACHIEVEMENT = "achievement_";
    static constexpr const char* KEY_CLAIM_ACHIEVEMENT = "claim_";
    // Raised with every achievement as it unlocks; its listeners go with the run.
    static inline PerContext<UIEvent<Achievement&>, AchievementManager> onUnlockAchievement;

    std::vector<Property> listProps;  // set up by the scene: one per counted kind
    std::vector<Achievement> listAchievements;

    // Records the one instance (a later copy removes its own object), keeps it across scene
    // loads and loads the stored counts and achievements.
    void OnCreate() override;

    void LoadProperties();
    void LoadAchievements();
    Property* GetProperty(PropertyType type);
    void SetValue(PropertyType type, int value);
    void AddValue(PropertyType type, int value);
    // The achievements that unlocked in this call, in list order; each only once ever.
    std::vector<Achievement*> CheckAchievements();
    void UnlockAchievement(Achievement& achievement);
    // Erases every stored key (all progress of the game) and starts the counts and
    // achievements over from nothing, so no count in memory writes old progress back.
    void ClearData();

    // A kill (bosses too), by the kind of its level counter: that kind's count and the total.
    void CountKill(PropertyType kind);
    // The special spears held now, from the store: each kind's count keeps its highest.
    void RecordSpearsHeld();
};
