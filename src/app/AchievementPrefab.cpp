#include "app/AchievementPrefab.h"

#include <string>

#include "platform/Assets.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "progress/AchievementManager.h"

namespace {
using nlohmann::json;
const char* kFile = "config/achievements.json";

std::string Text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool ReadCondition(const json& j, Condition& c) {
    if (!j.is_object() || !ParsePropertyType(Text(j, "type"), c.type) ||
        !ParseActivationMode(Text(j, "mode"), c.activationMode))
        return false;
    auto value = j.find("value");
    if (value == j.end() || !value->is_number_integer()) return false;
    c.activationValue = value->get<int>();
    return true;
}

bool ReadAchievement(const json& j, Achievement& a) {
    if (!j.is_object() || !ParseAchievementType(Text(j, "type"), a.type) ||
        a.type == AchievementType::Limit)
        return false;
    a.name = Text(j, "name");
    a.androidID = Text(j, "androidID");
    a.iosID = Text(j, "iosID");
    if (const std::string picture = Text(j, "picture"); !picture.empty())
        a.avatar.push_back(Sprites::Get(picture));
    auto bonus = j.find("bonus");
    if (bonus == j.end() || !bonus->is_number_integer() || bonus->get<int>() < 0) return false;
    a.bonus = bonus->get<int>();
    auto conditions = j.find("conditions");
    if (conditions == j.end() || !conditions->is_array()) return false;
    for (const json& cj : *conditions) {
        Condition c;
        if (!ReadCondition(cj, c)) return false;
        a.conditions.push_back(c);
    }
    return true;
}

const json& ListOf(const json& file, const char* key) {
    static const json none = json::array();
    auto it = file.find(key);
    return it != file.end() && it->is_array() ? *it : none;
}
}  // namespace

AchievementManager& AddAchievementManager(World& world) {
    auto& manager = world.CreateObject("AchievementManager").AddComponent<AchievementManager>();
    const json file = Assets::LoadJson(kFile).value_or(json::object());
    for (const json& pj : ListOf(file, "properties")) {
        Property p;
        if (pj.is_object() && ParsePropertyType(Text(pj, "type"), p.type)) {
            p.description = Text(pj, "description");
            manager.listProps.push_back(p);
        } else {
            Log::Error(std::string("A count in ") + kFile + " is not usable: " + pj.dump());
        }
    }
    for (const json& aj : ListOf(file, "achievements")) {
        Achievement a;
        if (ReadAchievement(aj, a))
            manager.listAchievements.push_back(std::move(a));
        else
            Log::Error(std::string("An achievement in ") + kFile + " is not usable: " + aj.dump());
    }
    return manager;
}
