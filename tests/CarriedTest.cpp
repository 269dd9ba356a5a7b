// What characters carry (projectiles stuck in them, helmets worn) played through pooled
// objects that go home and come back into someone else's hands.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "characters/BowControl.h"
#include "characters/Character.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "player/Lancor.h"
#include "twoplayer/LancorPlayer1.h"
#include "twoplayer/LancorPlayer2.h"
#include "twoplayer/TwoPlayerManager.h"

namespace {

// Projectiles that struck somewhere under `holder` and stay there.
int StuckIn(World& world, const Transform& holder) {
    int n = 0;
    world.ForEachActive<ArrowControl>([&](const ArrowControl& a) {
        if (a.isCollision && a.transform().IsChildOf(&holder)) ++n;
    });
    return n;
}

// The pooled items worn under a part.
Item* WornUnder(World& world, const Transform& part) {
    Item* found = nullptr;
    world.ForEachActive<Item>([&](Item& item) {
        if (item.gameObject().pool && item.transform().IsChildOf(&part)) found = &item;
    });
    return found;
}

// A projectile from the pool flying straight (no gravity) at a point from the right.
ArrowControl& Fly(ObjectPool& pool, const char* prefab, const Vec3& at, CharacterBase* owner) {
    GameObject* o = pool.Spawn(prefab, at + Vec3(2.5f, 0, 0), Quat(1, 0, 0, 0));
    auto* arrow = o->GetComponent<ArrowControl>();
    arrow->Init(nullptr, CHAR_TYPE::ENEMY, TYPE_ARROW::Default, owner);
    arrow->rig->SetBodyType(BodyType::Dynamic);
    arrow->rig->SetGravityScale(0);
    arrow->rig->SetVelocity({-20, 0});
    arrow->isReleaseBow = true;
    return *arrow;
}

Vec3 Shin(const CharacterBase& c) {
    return c.ragdoll.part(RagdollPart::LeftLegBot)->transform().TransformPoint({0, -0.14f, 0});
}

struct RunCarry : SceneFixture {
    ObjectPool* pool = nullptr;

    void Start() {
        Load("SinglePlayer");
        Seconds(1);
        if (IsShown("BtnSkip")) TapAndSettle("BtnSkip");
        TapAndSettle("BtnPlay");
        ASSERT_EQ(gm().gameState, GAME_STATE::PLAYING);
        pool = world->FindPool(GameConfig::TextPool);
    }
    Lancor& thrower() const { return *gm().thrower(); }
    ArrowControl& ShootAt(const Vec3& at) {
        ArrowControl& arrow = Fly(*pool, GameConfig::TextArrow, at, nullptr);
        Step(12);
        return arrow;
    }
    // An archer of the pool that never shoots back on its own.
    Character& Archer(const Vec3& at) {
        GameObject* o = pool->Spawn(GameConfig::TextArchers);
        o->transform().SetPosition(at);
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetBoss(false);
        archer->SetHardMode(-1000, 100);
        return *archer;
    }
};

TEST_F(RunCarry, ArrowsInTheThrowersShinAndTorsoAreGoneInTheNextRun) {
    Start();
    ShootAt(Shin(thrower()));
    ShootAt(thrower().ragdoll.part(RagdollPart::Body)->transform().position());
    ASSERT_EQ(StuckIn(*world, thrower().transform()), 2);
    ASSERT_TRUE(thrower().IsAlive());
    gm().MainMenuState();
    Seconds(1);
    TapAndSettle("BtnPlay");
    EXPECT_EQ(StuckIn(*world, thrower().transform()), 0);
}

// A knocked-off helmet goes home and onto an archer's head; the thrower that wore it before
// neither drops it when it dies nor takes it back when it is set up again.
TEST_F(RunCarry, AHelmetThatWentHomeIsNoLongerItsFormerWearers) {
    store.SetInt(GameConfig::TextArmorUse, int(ItemType::ArmorHead1));
    Start();
    Item* helmet = WornUnder(*world, thrower().ragdoll.part(RagdollPart::Head)->transform());
    ASSERT_NE(helmet, nullptr);
    ASSERT_EQ(helmet->type, ItemType::ArmorHead1);
    for (int hit = 0; hit < helmet->numberAttack; ++hit) {
        ArrowControl& arrow = ShootAt(helmet->transform().position());
        arrow.Reset();
    }
    ASSERT_FALSE(
        helmet->transform().IsChildOf(&thrower().ragdoll.part(RagdollPart::Head)->transform()));
    Seconds(2);  // it falls off the screen and goes back to the pool
    ASSERT_FALSE(pool->IsSpawned(helmet->gameObject()));

    Character& archer = Archer({3, 1, 0});
    archer.AddItem(ItemType::ArmorHead1);
    ASSERT_EQ(WornUnder(*world, archer.ragdoll.part(RagdollPart::Head)->transform()), helmet);

    thrower().Dead();
    Step();
    EXPECT_TRUE(
        helmet->transform().IsChildOf(&archer.ragdoll.part(RagdollPart::Head)->transform()));
    EXPECT_EQ(helmet->rig->bodyType(), BodyType::Static);
    EXPECT_EQ(helmet->owner(), &archer);
    gm().MainMenuState();  // the thrower is set up again, in a helmet of its own
    Step();
    EXPECT_TRUE(pool->IsSpawned(helmet->gameObject()));
    EXPECT_TRUE(
        helmet->transform().IsChildOf(&archer.ragdoll.part(RagdollPart::Head)->transform()));
    Item* worn = WornUnder(*world, thrower().ragdoll.part(RagdollPart::Head)->transform());
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(worn, helmet);
}

// An arrow stuck in the thrower goes home while the thrower still lists it, and comes out
// of the pool onto an archer's string; the thrower pulling out what is stuck in it (an apple
// heals it) leaves the archer's arrow alone.
TEST_F(RunCarry, AnArrowThatWentHomeIsNotPulledOutOfItsNextHolder) {
    Start();
    ArrowControl& arrow =
        ShootAt(thrower().ragdoll.part(RagdollPart::Body)->transform().position());
    ASSERT_EQ(StuckIn(*world, thrower().transform()), 1);
    pool->Despawn(arrow.gameObject());
    Character& archer = Archer({3, 1, 0});
    archer.bowControl->CreateArrow();
    ASSERT_EQ(archer.bowControl->arrowControl, &arrow);
    thrower().AddHealth();
    EXPECT_TRUE(pool->IsSpawned(arrow.gameObject()));
    EXPECT_TRUE(arrow.transform().IsChildOf(&archer.bowControl->transform()));
    thrower().Dead();
    gm().MainMenuState();
    Step();
    EXPECT_TRUE(pool->IsSpawned(arrow.gameObject()));
    EXPECT_TRUE(arrow.transform().IsChildOf(&archer.bowControl->transform()));
}

struct DuelCarry : SceneFixture {
    TwoPlayerManager& tm() const { return *TwoPlayerManager::Instance(); }
};

TEST_F(DuelCarry, SpearsStuckInAThrowerAreGoneAfterARematch) {
    Load("TwoPlayer");
    Step(5);
    ObjectPool& pool = *world->FindPool(GameConfig::TextPool);
    LancorPlayer1& p1 = *tm().player1;
    Fly(pool, GameConfig::TextSpearTwoPlayer, Shin(p1), tm().player2);
    Step(12);
    Fly(pool, GameConfig::TextSpearTwoPlayer,
        p1.ragdoll.part(RagdollPart::Body)->transform().position(), tm().player2);
    Step(12);
    ASSERT_EQ(StuckIn(*world, p1.transform()), 2);
    ASSERT_TRUE(p1.IsAlive());
    TapAndSettle("BtnDuelPause");
    TapAndSettle("BtnDuelReplay");
    ASSERT_EQ(tm().gameState, GAME_STATE::PLAYING);
    EXPECT_EQ(StuckIn(*world, p1.transform()), 0);
}

}  // namespace
