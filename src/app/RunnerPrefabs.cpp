#include "app/RunnerPrefabs.h"

#include <string>
#include <vector>

#include "app/PrefabParts.h"
#include "app/RagdollPrefab.h"
#include "characters/CharRun.h"
#include "config/GameConfig.h"
#include "hits/CharRunCollision.h"
#include "hits/CharacterCollider.h"
#include "platform/Animation.h"
#include "platform/AssetJson.h"
#include "platform/Assets.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Pool.h"
#include "platform/World.h"
#include "world/HealthBar.h"

namespace {
using json = AssetJson;

const json& Data() {
    // Read at the first call and kept, so building more runners does not parse the file again.
    static const json data = AssetJson::Load("prefabs/runner.json");
    return data;
}

// Every part the ragdoll gave the archer's relay gets the runner's instead.
void UseRunnerRelays(GameObject& figure, CharRun& runner) {
    // An explicit stack walks the whole tree, the figure itself included, and objects without a
    // relay are passed over.
    std::vector<GameObject*> stack{&figure};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (auto* old = o->GetComponent<CharacterCollider>()) {
            auto& relay = o->AddComponent<CharRunCollision>();
            relay.character = &runner;
            relay.type = old->type;
            // The old relay goes last, after its type has been copied to the new one.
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
    // The boss grips with its own hands, and a plain one back from the pool with the plain
    // hands again.
    runner.skinRunner = SkinSprites(skin, false, true);
    runner.skinRunnerFrozen = SkinSprites(skin, true);
    runner.skinBoss = SkinSprites(bossSkin, false, true);
    runner.skinBossFrozen = SkinSprites(bossSkin, true);

    const json pose = Section(tuning, "pose");  // a temporary would end before the loop does
    for (auto& [name, degrees] : pose.items())
        if (GameObject* part = figure.FindChild(name))
            part->transform().SetLocalEulerAngles({0, 0, degrees.get<float>()});

    // The shield is held out in front of the chest, clear of the arm behind it.
    GameObject* body = runner.ragdoll.part(RagdollPart::Body);
    GameObject& torso = body ? *body : figure;
    const Vec2 shieldAt = JsonVec2(tuning.value("shieldPos", json()), {0.45f, 0.05f});
    GameObject& shield = world.CreateObject("ShieldPos", &torso.transform());
    shield.transform().SetLocalPosition({shieldAt.x, shieldAt.y, 0});
    runner.shieldPos = &shield;

    auto& animator = figure.AddComponent<Animator>();
    animator.clipSet = tuning.value("animations", "runner_body");
    runner.animator = &animator;

    runner.health = &AddHealthBar(o, Section(tuning, "healthBar"));
    const json effects = Section(tuning, "effects");
    AddHitEffects(runner, torso, effects);
}
}  // namespace

void RegisterRunnerPrefabs() {
    Prefabs::Register(GameConfig::TextTanker, BuildRunner);
}
