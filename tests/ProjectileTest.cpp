// Spears and arrows: flight, sticking in a body part, the screen bounds and going home.
#include <gtest/gtest.h>

#include "FieldRun.h"
#include "app/Scenes.h"
#include "app/WorldPrefabs.h"
#include "characters/CharacterBase.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/CharacterCollider.h"
#include "hits/SpearControl.h"
#include "platform/EngineContext.h"
#include "platform/GameObject.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/World.h"

namespace {

// Launches spears and arrows from the pool into a small world and checks how they fly, stick, cost
// life and return. SetUp registers the prefabs, makes the pool and the run object, fills the
// projectile art and sets the screen size. Launch then spawns, initialises and releases a
// projectile, while Part builds a static target whose hits are charged to the given CharacterBase.
// Contacts are found only while the world steps, so each flight test steps before it looks at the
// result.
struct ProjectileTest : testing::Test {
    EngineContext engine{EngineContext::Setup{}};
    World world;
    ObjectPool* pool = nullptr;
    FieldRun* run = nullptr;  // the art tables; no session is needed

    void SetUp() override {
        // Done before the pool is used, since the pool spawns prefabs by name.
        RegisterWorldPrefabs();
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        run = &world.CreateObject("Run").AddComponent<FieldRun>();
        FillProjectileTables(Art::Of(world));
        // The edge tests rely on these bounds: a holder moved to y = -20 is far outside them.
        Field::screenSzie() = {8.9f, 5, 0};
    }

    template <class T>
    T* Launch(const char* prefab, Vec3 from, Vec2 velocity, TYPE_ARROW kind = TYPE_ARROW::Default) {
        // The quaternion takes w first, so (1, 0, 0, 0) means no rotation.
        GameObject* o = pool->Spawn(prefab, from, Quat(1, 0, 0, 0));
        auto* p = o->GetComponent<T>();
        p->Init(nullptr, CHAR_TYPE::PLAYER, kind, nullptr);
        p->rig->SetBodyType(BodyType::Dynamic);
        p->rig->SetVelocity(velocity);
        // Marks the projectile as having left the hand. Parts ignore it until this is set, as
        // APartIgnoresAProjectileStillInAHand shows.
        p->isReleaseBow = true;
        return p;
    }

    // A target part: a static box on the body layer that takes projectiles.
    CharacterCollider& Part(Vec3 at, CharacterBase& owner, TYPE_COLLISION type) {
        GameObject& o = world.CreateObject("part");
        o.layer = GameConfig::LayerBody;
        o.transform().SetPosition(at);
        o.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Static);
        o.AddComponent<BoxCollider2D>().size = {0.2f, 1.f};
        auto& c = o.AddComponent<CharacterCollider>();
        c.type = type;
        c.character = &owner;
        return c;
    }
};

TEST_F(ProjectileTest, ASpearKeepsThePlainPictureWhateverItsKind) {
    GameObject* o = pool->Spawn(GameConfig::TextSpear);
    auto* spear = o->GetComponent<SpearControl>();
    spear->Init(nullptr, CHAR_TYPE::PLAYER, TYPE_ARROW::Freeze, nullptr);
    // Init with Freeze shows its effect but keeps picture 0. Only SetSubType, called below,
    // changes the picture, to the one at index 3 for Fire.
    EXPECT_EQ(spear->spriteRender->sprite, Art::Of(world).arrSpriteSpear[0]);
    EXPECT_EQ(spear->GetType(), TYPE_ARROW::Freeze);
    EXPECT_TRUE(spear->effectFreeze->activeSelf());
    spear->SetSubType(TYPE_ARROW::Fire);  // the special kind picked in the drag
    EXPECT_EQ(spear->spriteRender->sprite, Art::Of(world).arrSpriteSpear[3]);
}

TEST_F(ProjectileTest, FlightTurnsAlongTheVelocityAndTheScreenEdgeSendsItHome) {
    auto* spear = Launch<SpearControl>(GameConfig::TextSpear, {0, 0, 0}, {10, 10});
    world.Step();
    world.Step();
    Vec2 v = spear->rig->velocity();
    EXPECT_NEAR(spear->transform().eulerAngles().z, AngleOf(v), 1.0);
    EXPECT_LT(spear->transform().eulerAngles().z, 45);  // falling a little already
    // At 10 units/s sideways the spear would cover 20 units in this time, far past the screen's
    // 8.9.
    world.StepSeconds(2);
    EXPECT_FALSE(spear->gameObject().activeSelf());
    EXPECT_FALSE(pool->IsSpawned(spear->gameObject()));
}

TEST_F(ProjectileTest, AStuckArrowIsReturnedOnlyByItsHolder) {
    GameObject& who = world.CreateObject("archer");
    auto& target = who.AddComponent<CharacterBase>();
    target.lifeCur = target.life = 2;
    auto& part = Part({3, 0, 0}, target, TYPE_COLLISION::LEFT_ARM);  // sticks, costs nothing
    auto* arrow = Launch<ArrowControl>(GameConfig::TextArrow, {0, 0, 0}, {40, 0});
    arrow->rig->SetGravityScale(0);
    // At 40 units/s the arrow would cover 12 units in this time, so it has long reached the part
    // at x = 3.
    world.StepSeconds(0.3f);
    ASSERT_TRUE(arrow->isCollision);
    EXPECT_EQ(arrow->transform().parent(), &part.transform());
    EXPECT_EQ(target.lifeCur, 2);
    EXPECT_FALSE(arrow->rig->simulated());  // stopped a moment after sticking
    // The holder falls far below the screen: the stuck arrow stays with it.
    part.transform().SetPosition({3, -20, 0});
    world.StepFrames(5);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    // The holder hands the arrow back through Reset, which switches it off and returns it to the
    // pool.
    arrow->Reset();
    EXPECT_FALSE(arrow->gameObject().activeSelf());
    EXPECT_FALSE(pool->IsSpawned(arrow->gameObject()));
}

TEST_F(ProjectileTest, AStuckSpearGoesHomeWhenItsHolderFallsOffScreen) {
    GameObject& who = world.CreateObject("archer");
    auto& target = who.AddComponent<CharacterBase>();
    target.lifeCur = target.life = 5;
    auto& part = Part({3, 0, 0}, target, TYPE_COLLISION::BODY);
    auto* spear = Launch<SpearControl>(GameConfig::TextSpear, {0, 0, 0}, {40, 0});
    spear->rig->SetGravityScale(0);
    world.StepSeconds(0.3f);
    ASSERT_TRUE(spear->isCollision);
    // A hit on the body costs one life, from 5 to 4, unlike the arm in the arrow test.
    EXPECT_EQ(target.lifeCur, 4);
    part.transform().SetPosition({3, -20, 0});
    // Unlike the arrow, the spear checks the screen bounds while stuck and goes home without
    // anyone calling Reset.
    world.StepFrames(2);
    EXPECT_FALSE(spear->gameObject().activeSelf());
}

TEST_F(ProjectileTest, ResetOfAnInactiveProjectileOnlyClearsItsFlagsAndEffects) {
    GameObject* o = pool->Spawn(GameConfig::TextSpear);
    auto* spear = o->GetComponent<SpearControl>();
    spear->Init(nullptr, CHAR_TYPE::PLAYER, TYPE_ARROW::Fire, nullptr);
    // Set by hand so that Reset has something to clear, without needing a flight or a hit.
    spear->isCollision = spear->isReleaseBow = true;
    pool->Despawn(*o);
    GameObject& elsewhere = world.CreateObject("elsewhere");
    // Serves as a marker: had Reset despawned the spear a second time, the parent checked at the
    // end could have changed.
    o->transform().SetParent(&elsewhere.transform());
    spear->Reset();
    EXPECT_FALSE(spear->isCollision);
    EXPECT_FALSE(spear->isReleaseBow);
    EXPECT_FALSE(spear->effectFire->activeSelf());
    EXPECT_EQ(o->transform().parent(), &elsewhere.transform());  // not moved, not despawned again
}

TEST_F(ProjectileTest, APartIgnoresAProjectileStillInAHand) {
    GameObject& who = world.CreateObject("archer");
    auto& target = who.AddComponent<CharacterBase>();
    target.lifeCur = target.life = 2;
    Part({0.3f, 0, 0}, target, TYPE_COLLISION::HEAD);
    // Spawned by hand and not through Launch, because Launch would also mark the spear as
    // released.
    GameObject* o = pool->Spawn(GameConfig::TextSpear, {0, 0, 0}, Quat(1, 0, 0, 0));
    auto* spear = o->GetComponent<SpearControl>();
    spear->Init(nullptr, CHAR_TYPE::PLAYER, TYPE_ARROW::Default, nullptr);
    spear->rig->SetVelocity({1, 0});  // dynamic, overlapping, but not released
    spear->rig->SetGravityScale(0);
    world.StepFrames(20);
    EXPECT_FALSE(spear->isCollision);
    // Even a head hit must cost nothing while the spear has not been released.
    EXPECT_EQ(target.lifeCur, 2);
}

}  // namespace
