// One payment per kill, whatever the enemy: the run hears the kind, the boss flag and the
// headshot once, on a field with no session at all.
#include <gtest/gtest.h>

#include "EnemyField.h"
#include "FieldRun.h"
#include "app/RunnerPrefabs.h"
#include "characters/CharRun.h"
#include "characters/Character.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"

namespace {

// Kills five sorts of enemy in turn on a prepared field and reads what FieldRun recorded about
// each death. SetUp builds the field, the prefabs, the pools and the run; Spawn takes a body from
// the pool and starts it as a runner or an archer. One world and one run serve all the cases, so
// each case empties the record before it spawns and lets the body fall away before the next.
struct KillTest : EnemyField {
    ObjectPool* pool = nullptr;
    FieldRun* run = nullptr;

    void SetUp() override {
        PrepareField(2024);
        RegisterRunnerPrefabs();
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
        run = &world.CreateObject("Run").AddComponent<FieldRun>();
        FillProjectileTables(*run);
        FillArcherSkins(*run);
        run->gameState = GAME_STATE::PLAYING;
    }

    // Runners and archers are started by different Init calls on different components, but both
    // come back as a CharacterBase, so the test kills them the same way.
    CharacterBase& Spawn(bool runner, bool boss) {
        GameObject* o = pool->Spawn(runner ? GameConfig::TextTanker : GameConfig::TextArchers);
        o->transform().SetPosition({4, 0, 0});
        CharacterBase* enemy = nullptr;
        if (runner) {
            auto* r = o->GetComponent<CharRun>();
            r->Init();
            enemy = r;
        } else {
            auto* a = o->GetComponent<Character>();
            a->Init(CHAR_TYPE::ENEMY);
            enemy = a;
        }
        enemy->SetBoss(boss);
        return *enemy;
    }
};

TEST_F(KillTest, EachDeathPaysOnceWithItsKindBossAndHeadshot) {
    struct Case {
        const char* name;
        bool runner, boss, headshot;
        PropertyType kind;
    } cases[] = {
        {"archer in the body", false, false, false, PropertyType::NumberKillArcher},
        {"archer in the head", false, false, true, PropertyType::NumberKillArcher},
        {"archer boss", false, true, true, PropertyType::NumberKillArcher},
        {"runner in the body", true, false, false, PropertyType::NumberKillRunner},
        {"runner boss in the head", true, true, true, PropertyType::NumberKillRunner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run->kills.clear();
        run->bossesDown = 0;
        CharacterBase& enemy = Spawn(c.runner, c.boss);
        // No projectile flies here, so the part that was hit is set by hand. It must be in place
        // before Dead, since the recorded headshot flag is expected to follow it.
        enemy.typeCollision = c.headshot ? TYPE_COLLISION::HEAD : TYPE_COLLISION::BODY;
        enemy.Dead();
        enemy.Dead();  // a second death pays nothing
        ASSERT_EQ(run->kills.size(), 1u);
        const Kill& kill = run->kills[0];
        EXPECT_EQ(kill.kind, c.kind);
        EXPECT_EQ(kill.boss, c.boss);
        EXPECT_EQ(kill.headshot, c.headshot);
        EXPECT_EQ(kill.enemy, &enemy);
        EXPECT_FALSE(enemy.IsAlive());
        // The counter was zeroed for this case, so anything above zero comes from this enemy: a
        // boss raises it, a plain enemy leaves it at 0.
        EXPECT_EQ(run->bossesDown > 0, c.boss);
        world.StepSeconds(3);  // the body falls away and goes home
    }
}

}  // namespace
