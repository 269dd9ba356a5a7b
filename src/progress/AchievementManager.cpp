/*
 * Holds the running counts and decides which achievements they unlock. Game events change a count
 * through SetValue or AddValue, and CheckAchievements later tests the conditions against those
 * counts, so counts must be updated before a check. Both lists must be filled before OnCreate,
 * which loads stored values into the entries already there.
 */
#include "progress/AchievementManager.h"

#include <utility>

#include "platform/GameObject.h"
#include "platform/Store.h"
#include "platform/World.h"

void AchievementManager::OnCreate() {
    if (!ClaimFirst()) world().Destroy(gameObject());
    world().DontDestroyOnLoad(gameObject());
    LoadProperties();
    LoadAchievements();
}

void AchievementManager::LoadProperties() {
    for (Property& p : listProps) p.LoadValue();
}

void AchievementManager::LoadAchievements() {
    for (Achievement& a : listAchievements) a.LoadValue();
}

// Null when the scene set up no count of this kind; SetValue and AddValue then do nothing.
Property* AchievementManager::GetProperty(PropertyType type) {
    for (Property& p : listProps)
        if (p.type == type) return &p;
    return nullptr;
}

void AchievementManager::SetValue(PropertyType type, int value) {
    if (Property* p = GetProperty(type)) p->SetValue(value);
}

void AchievementManager::AddValue(PropertyType type, int value) {
    if (Property* p = GetProperty(type)) p->AddValue(value);
}

std::vector<Achievement*> AchievementManager::CheckAchievements() {
    std::vector<Achievement*> result;
    for (Achievement& a : listAchievements) {
        if (a.unclocked) continue;
        size_t active = 0;
        for (const Condition& c : a.conditions)
            if (c.IsActive()) ++active;
        // All conditions must hold. An achievement with no conditions passes at once, as 0 equals
        // 0.
        if (active != a.conditions.size()) continue;
        // Marked as unlocked before the listeners hear of it. The returned pointers point into
        // listAchievements, so they last only until that list is resized.
        a.SetValue(true);
        result.push_back(&a);
        UnlockAchievement(a);
    }
    return result;
}

void AchievementManager::UnlockAchievement(Achievement& achievement) {
    onUnlockAchievement->Invoke(achievement);
}

void AchievementManager::ClearData() {
    Prefs::DeleteAll();
    Prefs::Save();
    // Zeroed before loading, so no old count depends on how a load treats a missing key.
    for (Property& p : listProps) p.value = 0;
    LoadProperties();
    LoadAchievements();
}

void AchievementManager::CountKill(PropertyType kind) {
    // Other kinds are ignored altogether, so they don't raise the total either. An archer kill
    // adds one to NumberKillArcher and one to NumberKillEnemy.
    if (kind != PropertyType::NumberKillArcher && kind != PropertyType::NumberKillRunner &&
        kind != PropertyType::NumberKillMagic)
        return;
    AddValue(kind, 1);
    AddValue(PropertyType::NumberKillEnemy, 1);
}

void AchievementManager::RecordSpearsHeld() {
    const std::pair<TYPE_ARROW, PropertyType> kinds[] = {
        {TYPE_ARROW::Freeze, PropertyType::OwnedSpearFreeze},
        {TYPE_ARROW::Fire, PropertyType::OwnedSpearFire},
        {TYPE_ARROW::Posion, PropertyType::OwnedSpearPoison},
        {TYPE_ARROW::Explosion, PropertyType::OwnedSpearExplosion}};
    // The spear type's name is the key under which the store keeps the number held.
    for (auto [spear, count] : kinds) SetValue(count, Prefs::GetInt(EnumName(spear)));
}
