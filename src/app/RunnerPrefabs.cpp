#include "app/RunnerPrefabs.h"

#include <string>
#include <vector>

#include "app/RagdollPrefab.h"
#include "characters/CharRun.h"
#include "characters/CharRunCollision.h"
#include "characters/CharacterCollider.h"
#include "config/GameConfig.h"
#include "platform/Animation.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "world/HealthBar.h"

namespace {
using nlohmann::json;

const json& Data() {
    static const json data = Assets::LoadJson("prefabs/runner.json").value_or(json::object());
    return data;
}

json Section(const json& j, const char* key) {
    return j.value(key, json::object());
}

Vec2 V2(const json& j, Vec2 fallback) {
    return j.is_array() && j.size() == 2 ? Vec2{j[0].get<float>(), j[1].get<float>()} : fallback;
}

GameObject* Effect(GameObject& parent, const char* name, const std::string& preset) {
    GameObject& e = parent.world().CreateObject(name, &parent.transform());
    e.AddComponent<ParticleSystem>().preset = preset;
    e.SetActive(false);
    return &e;
}

void BuildHealthBar(GameObject& root, CharRun& runner, const json& tuning) {
    World& world = root.world();
    const Vec2 size = V2(tuning.value("size", json()), {0.8f, 0.09f});
    const Vec2 at = V2(tuning.value("offset", json()), {0, 1});
    const int order = tuning.value("order", 40);
    GameObject& bar = world.CreateObject("HealthBar", &root.transform());
    bar.transform().SetLocalPosition({at.x, at.y, 0});
    auto& back = world.CreateObject("Back", &bar.transform()).AddComponent<SpriteRenderer>();
    back.sprite = Sprites::Make("effects/white", size, {0.5f, 0.5f});
    back.color = Color::FromHex(tuning.value("back", "#23243acc").c_str());
    back.sortingOrder = order;
    GameObject& fill = world.CreateObject("Fill", &bar.transform());
    fill.transform().SetLocalPosition({-size.x / 2, 0, 0});
    auto& picture = fill.AddComponent<SpriteRenderer>();
    picture.sprite = Sprites::Make("effects/white", {size.x, size.y * 0.7f}, {0, 0.5f});
    picture.color = Color::FromHex(tuning.value("fill", "#e05a4f").c_str());
    picture.sortingOrder = order + 1;
    auto& health = bar.AddComponent<HealthBar>();
    health.percentHealth = &fill.transform();
    runner.health = &health;
}

// Every part the ragdoll gave the archer's relay gets the runner's instead.
void UseRunnerRelays(GameObject& figure, CharRun& runner) {
    std::vector<GameObject*> stack{&figure};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (auto* old = o->GetComponent<CharacterCollider>()) {
            auto& relay = o->AddComponent<CharRunCollision>();
            relay.character = &runner;
            relay.type = old->type;
            o->world().Destroy(*old);
        }
        for (Transform* child : o->transform().children()) stack.push_back(&child->gameObject());
    }
}

void BuildRunner(GameObject& o) {
    const json& tuning = Data();
    World& world = o.world();
    auto& runner = o.AddComponent<CharRun>();
    runner.speed = tuning.value("speed", 2.f);
    GameObject& figure = world.CreateObject("Figure", &o.transform());
    figure.transform().SetLocalEulerAngles({0, 180, 0});  // faces the player on the left
    const std::string skin = tuning.value("skin", "runner");
    const std::string bossSkin = tuning.value("bossSkin", "runner_boss");
    BuildRagdoll(figure, skin, tuning.value("baseOrder", 1), runner);
    UseRunnerRelays(figure, runner);
    runner.skinRunner = SkinSprites(skin, false);
    runner.skinRunnerFrozen = SkinSprites(skin, true);
    runner.skinBoss = SkinSprites(bossSkin, false);
    runner.skinBossFrozen = SkinSprites(bossSkin, true);

    for (auto& [name, degrees] : Section(tuning, "pose").items())
        if (GameObject* part = figure.FindChild(name))
            part->transform().SetLocalEulerAngles({0, 0, degrees.get<float>()});

    // The shield is held out in front of the chest, clear of the arm behind it.
    GameObject& torso = runner.body ? *runner.body : figure;
    const Vec2 shieldAt = V2(tuning.value("shieldPos", json()), {0.45f, 0.05f});
    GameObject& shield = world.CreateObject("ShieldPos", &torso.transform());
    shield.transform().SetLocalPosition({shieldAt.x, shieldAt.y, 0});
    runner.shieldPos = &shield;

    auto& animator = figure.AddComponent<Animator>();
    animator.clipSet = tuning.value("animations", "runner_body");
    runner.animator = &animator;

    BuildHealthBar(o, runner, Section(tuning, "healthBar"));
    const json effects = Section(tuning, "effects");
    runner.effectFire = Effect(torso, "Fire", effects.value("fire", "fire"));
    runner.effectExplosion = Effect(torso, "Explosion", effects.value("explosion", "explosion"));
    runner.effectPosion = Effect(torso, "Poison", effects.value("poison", "poison"));
}
}  // namespace

void RegisterRunnerPrefabs() {
    Prefabs::Register(GameConfig::TextTanker, BuildRunner);
}
