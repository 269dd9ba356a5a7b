/*
 * Builds the achievement manager's object and fills its two lists, counted properties and
 * achievements, from a JSON asset. Loading happens outside the per-entry handlers, so a bad file
 * stops the caller, while an entry that raises AssetError is logged and left out and the rest
 * still load. Entries are appended in file order without a check for duplicates, so filling the
 * same manager twice doubles its lists.
 */
#include "app/AchievementPrefab.h"

#include <string>

#include "platform/AssetJson.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"

namespace {
const char* kFile = "config/achievements.json";

// The name under key, as one of the enumeration's names; throws naming the place otherwise.
template <class E>
E NameOf(const AssetJson& j, const char* key, bool (*parse)(std::string_view, E&)) {
    const AssetJson name = j[key];
    E value{};
    if (!parse(name.get<std::string>(), value)) name.Fail("the name of a counted kind");
    return value;
}

Condition ReadCondition(const AssetJson& j) {
    Condition c;
    c.type = NameOf(j, "type", ParsePropertyType);
    c.activationMode = NameOf(j, "mode", ParseActivationMode);
    c.activationValue = j["value"].get<int>();
    return c;
}

Achievement ReadAchievement(const AssetJson& j) {
    Achievement a;
    a.type = NameOf(j, "type", ParseAchievementType);
    // Limit can get through the name parser, yet it is refused here as not being an achievement.
    if (a.type == AchievementType::Limit) j["type"].Fail("an achievement's name");
    a.name = j["name"].get<std::string>();
    a.androidID = j.value("androidID", "");
    a.iosID = j.value("iosID", "");
    // Without a picture no sprite is looked up and avatar gains no entry.
    if (const std::string picture = j.value("picture", ""); !picture.empty())
        a.avatar.push_back(Sprites::Get(picture));
    a.bonus = j["bonus"].get(0, 1000000);
    for (const AssetJson& c : j["conditions"].elements()) a.conditions.push_back(ReadCondition(c));
    return a;
}
}  // namespace

void FillAchievements(AchievementManager& manager, const AssetJson& file) {
    for (const AssetJson& pj : file.value("properties", AssetJson::array())) {
        try {
            Property p;
            p.type = NameOf(pj, "type", ParsePropertyType);
            p.description = pj.value("description", "");
            manager.listProps.push_back(p);
        } catch (const AssetError& e) {
            Log::Error(e.what());
        }
    }
    for (const AssetJson& aj : file.value("achievements", AssetJson::array())) {
        try {
            // The achievement is built whole before it is appended, so an error in, say, its third
            // condition leaves nothing half-read in the list.
            manager.listAchievements.push_back(ReadAchievement(aj));
        } catch (const AssetError& e) {
            Log::Error(e.what());
        }
    }
}

AchievementManager& AddAchievementManager(World& world) {
    auto& manager = world.CreateObject("AchievementManager").AddComponent<AchievementManager>();
    // A missing or malformed file ends the game with its message, as every asset does.
    FillAchievements(manager, AssetJson::Load(kFile));
    return manager;
}
