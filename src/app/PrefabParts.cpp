/*
 * Small builders that prefabs call while they are put together. Each reads its tuning with
 * defaults, so a sparse JSON section still gives a complete part, and hangs what it creates below
 * the object passed in.
 */
#include "app/PrefabParts.h"

#include "characters/CharacterBase.h"
#include "platform/AssetJson.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/World.h"
#include "world/HealthBar.h"

AssetJson Section(const AssetJson& j, const char* key) {
    return j.value(key, AssetJson::object());
}

// A missing value takes the fallback silently; a malformed one, such as [1] or [1, "a"], also logs
// a warning.
Vec2 JsonVec2(const AssetJson& j, Vec2 fallback) {
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
        return {j[0].get<float>(), j[1].get<float>()};
    if (!j.is_null())
        j.Warn("[x, y]",
               "[" + std::to_string(fallback.x) + ", " + std::to_string(fallback.y) + "]");
    return fallback;
}

// An empty text counts as missing.
Color JsonColor(const AssetJson& j, const char* key, Color fallback) {
    const std::string hex = j.value(key, std::string());
    return hex.empty() ? fallback : Color::FromHex(hex.c_str());
}

GameObject* AddEffect(GameObject& parent, const char* name, const std::string& preset, Vec3 at) {
    GameObject& e = parent.world().CreateObject(name, &parent.transform());
    e.transform().SetLocalPosition(at);
    auto& effect = e.AddComponent<ParticleSystem>();
    effect.preset = preset;
    // A burst that is over switches itself off, so that showing it again bursts again.
    effect.onFinished = [&e] { e.SetActive(false); };
    // Switched off last, once the preset and the callback are in place. The callback refers to the
    // very object that carries the effect.
    e.SetActive(false);
    return &e;
}

void AddHitEffects(CharacterBase& enemy, GameObject& torso, const AssetJson& effects) {
    enemy.effectFire = AddEffect(torso, "Fire", effects.value("fire", "fire"));
    enemy.effectExplosion = AddEffect(torso, "Explosion", effects.value("explosion", "explosion"));
    enemy.effectPosion = AddEffect(torso, "Poison", effects.value("poison", "poison"));
}

HealthBar& AddHealthBar(GameObject& owner, const AssetJson& tuning) {
    World& world = owner.world();
    const Vec2 size = JsonVec2(tuning.value("size", AssetJson()), {0.8f, 0.09f});
    // The offset is local to the owner, so the bar moves with it.
    const Vec2 at = JsonVec2(tuning.value("offset", AssetJson()), {0, 1});
    const int order = tuning.value("order", 40);
    GameObject& bar = world.CreateObject("HealthBar", &owner.transform());
    bar.transform().SetLocalPosition({at.x, at.y, 0});
    auto& back = world.CreateObject("Back", &bar.transform()).AddComponent<SpriteRenderer>();
    back.sprite = Sprites::Make("effects/white", size, {0.5f, 0.5f});
    back.color = Color::FromHex(tuning.value("back", "#23243acc").c_str());
    back.sortingOrder = order;
    GameObject& fill = world.CreateObject("Fill", &bar.transform());
    // The fill starts at the panel's left edge and its picture's pivot is on its own left side, so
    // scaling it along x moves only the right end. With the default width of 0.8 it starts at
    // -0.4.
    fill.transform().SetLocalPosition({-size.x / 2, 0, 0});
    auto& picture = fill.AddComponent<SpriteRenderer>();
    // At 0.7 of the height the panel shows as a rim above and below: 0.063 of 0.09 by default. The
    // order is one higher so that the fill is drawn over the panel.
    picture.sprite = Sprites::Make("effects/white", {size.x, size.y * 0.7f}, {0, 0.5f});
    picture.color = Color::FromHex(tuning.value("fill", "#e05a4f").c_str());
    picture.sortingOrder = order + 1;
    auto& health = bar.AddComponent<HealthBar>();
    health.percentHealth = &fill.transform();
    return health;
}
