// One payment per kill, whatever the enemy: the run hears the kind, the boss flag and the
// headshot once, on a field with no session at all.
#include <gtest/gtest.h>

#include "EnemyField.h"
#include "FieldRun.h"
#include "app/RunnerPrefabs.h"
#include "characters/CharRun.h"
#include "characters/Character.h"
#include "config/Art.h"
#include "platform/AssetJson.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Pool.h"
#include "world/HitFeedback.h"
#include "world/SlowMotion.h"

namespace {

struct KillTest : EnemyField {
    ObjectPool* pool = nullptr;
    FieldRun* run = nullptr;

    void SetUp() override {
        PrepareField(2024);
        RegisterRunnerPrefabs();
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
        run = &world.CreateObject("Run").AddComponent<FieldRun>();
        FillProjectileTables(Art::Of(world));
        FillArcherSkins(Art::Of(world));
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

// A headshot or the boss slows time to a fraction for under a game second, the camera leaning
// in and coming back exactly; a kill in the body plays on at full pace.
TEST_F(KillTest, GreatKillsSlowTimeBrieflyAndBodyKillsDoNot) {
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.orthographicSize = 5;
    const float step = world.time.deltaTime;
    const float tunedSeconds =
        AssetJson::Load("config/feel.json")["slowMotion"].value("gameSeconds", 0.f);
    ASSERT_GT(tunedSeconds, 0.f);
    struct Case {
        const char* name;
        bool boss, headshot, slows;
    } cases[] = {
        {"archer in the body", false, false, false},
        {"archer in the head", false, true, true},
        {"boss in the body", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterBase& enemy = Spawn(false, c.boss);
        enemy.typeCollision = c.headshot ? TYPE_COLLISION::HEAD : TYPE_COLLISION::BODY;
        enemy.Dead();
        ASSERT_EQ(SlowMotion::Running(world) != nullptr, c.slows);
        world.Step();
        if (!c.slows) {
            EXPECT_FLOAT_EQ(world.time.deltaTime, step);
            world.StepSeconds(3);
            continue;
        }
        EXPECT_LT(world.time.deltaTime, step * 0.3f);
        const double began = world.time.time;
        int steps = 0;
        float closest = camera.orthographicSize;
        while (SlowMotion::Running(world) && steps < 1000) {
            world.Step();
            ++steps;
            closest = std::min(closest, camera.orthographicSize);
        }
        // Counted in game time, as tuned: under a second, however many steps it took.
        const double lasted = world.time.time - began;
        EXPECT_NEAR(lasted, tunedSeconds, step);
        EXPECT_LT(lasted, 1.0);
        EXPECT_GT(steps, 2 * lasted / step);  // slowed: far more steps than game seconds need
        EXPECT_LT(closest, 4.5f);
        EXPECT_FLOAT_EQ(world.time.deltaTime, step);
        EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
        EXPECT_EQ(camera.transform().position(), Vec3(0, 0, 0));
        world.StepSeconds(3);
    }
}

TEST_F(KillTest, ATapOrTheSettingCutsTheSlowFinishShort) {
    const float step = world.time.deltaTime;
    CharacterBase& first = Spawn(false, false);
    first.typeCollision = TYPE_COLLISION::HEAD;
    first.Dead();
    world.StepFrames(3);
    ASSERT_NE(SlowMotion::Running(world), nullptr);
    Input::PointerDown({100, 100});
    world.Step();
    Input::EndStep();
    Input::PointerUp({100, 100});
    EXPECT_EQ(SlowMotion::Running(world), nullptr);
    EXPECT_FLOAT_EQ(world.time.deltaTime, step);
    world.StepSeconds(3);

    Prefs::SetInt(SlowMotion::KEY_OFF, 1);
    CharacterBase& second = Spawn(false, true);
    second.typeCollision = TYPE_COLLISION::HEAD;
    second.Dead();
    world.Step();
    EXPECT_EQ(SlowMotion::Running(world), nullptr);
    EXPECT_FLOAT_EQ(world.time.deltaTime, step);
}

// A hit asks the window for a few frames of hit-stop (the steps themselves keep their
// length) and flashes the part; a second hit during the flash keeps the part's own colour to
// go back to, and an explosion's shake leaves the camera where it was.
TEST_F(KillTest, AHitHoldsThePictureAndFlashesThePartBackToItsColour) {
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    camera.transform().SetPosition({1, 2, -10});
    const float step = world.time.deltaTime;
    GameObject& part = world.CreateObject("Arm");
    SpriteRenderer& look = part.AddComponent<SpriteRenderer>();
    const Color own{0.8f, 0.8f, 0.8f, 1};
    look.color = own;

    HitFeedback::Hit(world, &part);
    world.Step();
    EXPECT_FLOAT_EQ(world.time.deltaTime, step);
    EXPECT_NE(look.color.g, own.g);
    HitFeedback::Hit(world, &part);
    const int held = SlowMotion::TakeHitStop(world);
    EXPECT_GE(held, 2);
    EXPECT_LE(held, 6);
    EXPECT_EQ(SlowMotion::TakeHitStop(world), 0);  // taken once
    SlowMotion::Shake(world);
    world.Step();
    EXPECT_GT(glm::length(camera.viewOffset), 0.f);
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, -10));  // presses land as before
    world.StepFrames(60);
    EXPECT_EQ(look.color.r, own.r);
    EXPECT_EQ(look.color.g, own.g);
    EXPECT_EQ(camera.transform().position(), Vec3(1, 2, -10));
    EXPECT_EQ(camera.viewOffset, Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(world.time.deltaTime, step);
}

// Each hit and each thrower's death buzzes, unless the player turned the buzz off.
TEST_F(KillTest, HitsAndDeathsBuzzUnlessTurnedOff) {
    HitFeedback::ThrowerDown(world);
    HitFeedback* feedback = world.FindFirstActive<HitFeedback>();
    ASSERT_NE(feedback, nullptr);
    EXPECT_EQ(feedback->buzzes(), 1);
    HitFeedback::Hit(world, nullptr);
    EXPECT_EQ(feedback->buzzes(), 2);
    Prefs::SetInt(HitFeedback::KEY_VIBRATION_OFF, 1);
    HitFeedback::Hit(world, nullptr);
    HitFeedback::ThrowerDown(world);
    EXPECT_EQ(feedback->buzzes(), 2);
}

}  // namespace
