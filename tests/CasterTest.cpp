// The magic caster in the single-player scene: the ball it throws by its kind, dodging to
// another station, and what its death pays and gives back.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "CasterField.h"
#include "app/Scenes.h"
#include "characters/MagicBall.h"
#include "characters/MagicControl.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Ads.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "progress/Profile.h"
#include "session/GameManager.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"

namespace {

// Each test spawns casters through the fixture, moves the scene on by frames or seconds, and
// compares the caster's state with the game manager's two station lists. A station is either in
// the free list or in the used list, and a caster's spawn, teleport and death move it between
// them, so many checks count both. Tests that loop over cases reuse one scene, so each round has
// to put back what it took: stations, the pooled caster, and game state a kill may have changed.
// Where dodging matters, the random watchfulness is first drawn to the wanted value.
struct CasterTest : CasterFieldTest {
    // Visits the active world texts and keeps overwriting the result, so with several kill texts
    // up the last one visited wins. With none up it returns an empty string.
    std::string LastText() const {
        std::string last;
        world->ForEachActive<TextMesh>([&](const TextMesh& t) {
            if (t.gameObject().name == GameConfig::TextKill) last = t.text;
        });
        return last;
    }
};

// Pairs a caster's kind with the ball expected from it. The two kinds can differ: a Default caster
// throws an Explosion ball.
struct BallCase {
    TYPE_ARROW caster;
    const char* prefab;
    TYPE_ARROW ball;
};

TEST_F(CasterTest, EachCasterThrowsTheBallOfItsKindFromItsWandAtItsAttack) {
    const BallCase cases[] = {
        {TYPE_ARROW::Default, GameConfig::TextMagicBall, TYPE_ARROW::Explosion},
        {TYPE_ARROW::Freeze, GameConfig::TextMagicBallFreeze, TYPE_ARROW::Freeze},
        {TYPE_ARROW::Posion, GameConfig::TextMagicBallPoision, TYPE_ARROW::Posion},
    };
    size_t station = 0;
    for (const BallCase& c : cases) {
        SCOPED_TRACE(c.prefab);
        // Read before spawning, because Spawn erases this entry from the free list and the same
        // index then names another station.
        const Vec3 at = gm->arrayPositionMagic.at(station)->transform().position();
        MagicControl& caster = Spawn(c.caster, false, station);
        EXPECT_EQ(caster.transform().position(), at);
        EXPECT_EQ(caster.lifeCur, 2);
        EXPECT_GE(caster.timeDelay(), 2.f);
        EXPECT_LE(caster.timeDelay(), 4.f);
        ASSERT_NE(caster.carried.land.get(), nullptr);
        // The land piece the caster carries lies one unit below the station it stands on.
        EXPECT_NEAR(caster.carried.land->transform().position().y, at.y - 1, 1e-4);
        // Nothing is thrown before the attack delay has run out.
        world->StepSeconds(caster.timeDelay() - 0.1f);
        EXPECT_EQ(caster.magicBall(), nullptr);
        // Steps one frame at a time and stops on the first frame that has a ball, so the checks
        // inside run once, on the ball's starting state. The delay has 0.1 s left here, and 120
        // steps bound the wait.
        for (int i = 0; i < 120 && !caster.magicBall(); ++i) {
            // The wand is read before the step that may throw, since the animation can move it
            // during that step; the 0.05 tolerance below covers the small difference.
            const Vec3 wand = caster.magicWand->transform().position();
            world->Step();
            if (MagicBall* ball = caster.magicBall()) {
                EXPECT_EQ(ball->gameObject().name, c.prefab);
                EXPECT_EQ(ball->type, c.ball);
                EXPECT_TRUE(ball->isMove());
                EXPECT_EQ(caster.GetComponent<Animator>()->state(), GameConfig::TextAttack);
                // From above the wand, towards where the player stands.
                const Vec3 start = ball->path().front();
                EXPECT_NEAR(start.x, wand.x - 0.5f, 0.05f);
                EXPECT_NEAR(start.y, wand.y + 1, 0.05f);
                EXPECT_EQ(ball->path().back(), gm->spear->transform().position());
            }
        }
        // The loop can also end by running out of steps, and the lines below dereference the ball.
        ASSERT_NE(caster.magicBall(), nullptr);
        // Out of the way before it reaches the player, so the run goes on.
        caster.magicBall()->gameObject().SetActive(false);
        caster.Reset();
        pool->Despawn(caster.gameObject());
        ++station;
    }
}

struct DodgeCase {
    const char* name;
    int othersFree;  // free stations besides the caster's own
    bool moves;
};

TEST_F(CasterTest, ADodgingCasterShieldsItselfThenTeleportsToAnotherFreeStation) {
    const DodgeCase cases[] = {{"others free", 4, true}, {"none free", 0, false}};
    for (const DodgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns the station the previous case left in use, so each case starts with all five
        // free.
        for (GameObject* p : gm->arrPosMagicUse) gm->arrayPositionMagic.push_back(p);
        gm->arrPosMagicUse.clear();
        MagicControl& caster = Spawn(TYPE_ARROW::Default);
        Watchful(caster, true);
        std::vector<GameObject*> parked;  // taken by no one, as if other casters stood there
        // Spawn took one of the five stations and left four. With othersFree at 4 nothing is
        // parked; at 0 all four are, and the caster has nowhere else to go.
        while (int(gm->arrayPositionMagic.size()) > c.othersFree) {
            parked.push_back(gm->arrayPositionMagic.back());
            gm->arrayPositionMagic.pop_back();
        }
        GameObject* old = caster.station();
        const int dodges = caster.numberTeleport();
        const Vec3 at = caster.transform().position();
        // The spear starts 3 units to the left and flies at 20 units a second, so it would arrive
        // in about 0.15 s. The loop stops at the first frame of the dodge, leaving the spear still
        // on its way.
        ArrowControl& arrow = Shoot(at + Vec3(-3, 0.1f, 0), at + Vec3(0, 0.1f, 0));
        for (int i = 0; i < 30 && !caster.isTeleport(); ++i) world->Step();
        ASSERT_TRUE(caster.isTeleport());
        arrow.Reset();  // gone before it reaches the caster
        EXPECT_TRUE(caster.shield->gameObject().activeSelf());
        EXPECT_FALSE(caster.dodgeSensor->enabled());
        world->StepSeconds(0.25f);
        EXPECT_FALSE(caster.isTeleport());
        // The dodge is counted even when no other station is free and the caster stays where it
        // was.
        EXPECT_EQ(caster.numberTeleport(), dodges + 1);
        EXPECT_EQ(caster.station() != old, c.moves);
        EXPECT_EQ(caster.transform().position(), caster.station()->transform().position());
        // The station it stands at is taken, every other one it could use is free.
        EXPECT_EQ(gm->arrPosMagicUse, std::vector<GameObject*>{caster.station()});
        // A move takes one station from the free list and gives the old one back, so the count
        // stays the same: 4 - 1 + 1 = 4. Without a move it stays 0, and the old station is not
        // listed as free.
        EXPECT_EQ(gm->arrayPositionMagic.size(), size_t(c.othersFree));
        EXPECT_EQ(Holds(gm->arrayPositionMagic, old), c.moves);
        EXPECT_TRUE(caster.gameObject().activeSelf());
        EXPECT_TRUE(caster.IsAlive());
        EXPECT_EQ(caster.lifeCur, 2);
        // The shield comes along and is put away half a second later.
        EXPECT_TRUE(caster.shield->gameObject().activeSelf());
        world->StepSeconds(0.5f);
        EXPECT_FALSE(caster.shield->gameObject().activeSelf());
        // Parked stations are in neither list, so the next case would miss them if they were not
        // put back here.
        for (GameObject* p : parked) gm->arrayPositionMagic.push_back(p);
        caster.Reset();
        pool->Despawn(caster.gameObject());
        gm->lstEnemy.clear();
    }
}

TEST_F(CasterTest, OneDodgePerAttackCycleTheTeleportDoesNotReArmTheSensor) {
    MagicControl& caster = Spawn(TYPE_ARROW::Default);
    Watchful(caster, true);
    // Reads the position afresh on each call, because the first dodge moves the caster. When no
    // dodge starts, the loop runs its full 30 steps, long enough for the spear to cover the 3
    // units, and only then is the spear reset.
    auto shootAtIt = [&] {
        const Vec3 at = caster.transform().position();
        ArrowControl& arrow = Shoot(at + Vec3(-3, 0.1f, 0), at + Vec3(0, 0.1f, 0));
        for (int i = 0; i < 30 && !caster.isTeleport(); ++i) world->Step();
        arrow.Reset();
    };
    shootAtIt();
    ASSERT_TRUE(caster.isTeleport());
    world->StepSeconds(0.25f);
    ASSERT_EQ(caster.numberTeleport(), 1);
    // At its new station, before its next attack, a second spear meets no dodge.
    EXPECT_FALSE(caster.dodgeSensor->enabled());
    shootAtIt();
    EXPECT_FALSE(caster.isTeleport());
    world->StepSeconds(0.25f);
    // Still 1 after the time a teleport needs, so the second spear did not start a dodge that
    // merely finished late.
    EXPECT_EQ(caster.numberTeleport(), 1);
    // Its attack puts it back on watch.
    for (int i = 0; i < 60 * 6 && !caster.dodgeSensor->enabled(); ++i) world->Step();
    EXPECT_TRUE(caster.dodgeSensor->enabled());
}

// Calls the teleport directly, without a spear or the sensor, so many moves can be made without
// stepping the world.
TEST_F(CasterTest, ADodgeTakesTheCasterToEachOtherStationButNeverItsOwn) {
    MagicControl& caster = Spawn(TYPE_ARROW::Default);
    std::set<GameObject*> reached;
    for (int round = 0; round < 24; ++round) {
        GameObject* old = caster.station();
        caster.TelePort();
        EXPECT_NE(caster.station(), old);
        reached.insert(caster.station());
        // One caster holds one station and the other four stay free, however often it moves; a
        // station lost or listed twice would show here.
        EXPECT_EQ(gm->arrPosMagicUse.size(), 1u);
        EXPECT_EQ(gm->arrayPositionMagic.size(), 4u);
    }
    // The starting station is recorded only when a later teleport returns to it, so reaching five
    // also proves that a station given back can be drawn again.
    EXPECT_EQ(reached.size(), 5u);  // drawn, not always the next one
}

TEST_F(CasterTest, ABossMayAlwaysDodgeWithItsLevelsLifeButATeleportLeavesItTwo) {
    // Set before any boss is spawned, as the life expected below is this level number, 4.
    Prefs::SetInt(GameConfig::TextLevel, 4);
    // Watchfulness and attack delay are drawn at random, so one boss could pass by luck; ten make
    // that unlikely.
    for (int i = 0; i < 10; ++i) {
        MagicControl& boss = Spawn(TYPE_ARROW::Freeze, true, 0);
        EXPECT_TRUE(boss.isCanTeleport());
        EXPECT_EQ(boss.lifeCur, 4);
        EXPECT_EQ(boss.life, 4);
        EXPECT_LE(boss.timeDelay(), 3.f);
        boss.TelePort();
        // The teleport sets both the current and the full life to 2, so a boss that had 4 of 4
        // continues with 2 of 2.
        EXPECT_EQ(boss.lifeCur, 2);
        EXPECT_EQ(boss.life, 2);
        // Every round takes a station; without this return the five would run out before the ten
        // rounds are over.
        for (GameObject* p : gm->arrPosMagicUse) gm->arrayPositionMagic.push_back(p);
        gm->arrPosMagicUse.clear();
        boss.Reset();
        pool->Despawn(boss.gameObject());
    }
}

// What one kill should bring: pay goes to score and coins alike, and counted is the rise in the
// level's caster kills, which is 0 for a boss.
struct KillCase {
    const char* name;
    bool head;
    int pay;
    const char* text;
    bool boss;
    int counted;
};

TEST_F(CasterTest, AKillPaysOnceCountsTowardsTheLevelAndFreesTheStation) {
    LevelManager* lm = LevelManager::Instance();
    ASSERT_NE(lm, nullptr);
    const KillCase cases[] = {
        {"headshot", true, 2, "Headshot +2", false, 1},
        {"two body hits", false, 1, "+1", false, 1},
        {"boss headshot", true, 2, "Headshot +2", true, 0},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's kill may have finished the level, so play is put back and the kill
        // count cleared before the next caster comes.
        gm->gameState = GAME_STATE::PLAYING;
        gm->mIsFinishLevel = false;
        lm->SetValue(PropertyType::NumberKillMagic, 0);
        // Score and coins add up across the cases, so each is checked by its difference from here.
        const int score = gm->score, coin = gm->coin;
        MagicControl& caster = Spawn(TYPE_ARROW::Default, c.boss);
        // A watchful caster would teleport away from the spear instead of being hit.
        Watchful(caster, false);
        // A boss takes its life from the level; two lives put it on the same footing as the plain
        // casters.
        if (c.boss) caster.lifeCur = caster.life = 2;
        // Kept now, because the death gives the station back and the checks below need to know
        // which one it was.
        GameObject* station = caster.station();
        if (c.head) {  // from behind, where no raised arm is in the way
            // The point lies 0.12 above the head part's origin in the part's own space, and
            // TransformPoint carries it into the world, so the aim follows the head's pose.
            const Vec3 jaw =
                caster.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.12f, 0});
            Shoot(jaw + Vec3(2.5f, 0, 0), jaw);
        } else {
            const Vec3 belly =
                caster.ragdoll.part(RagdollPart::Body)->transform().position() - Vec3(0, 0.15f, 0);
            Shoot(belly + Vec3(2.5f, 0, 0), belly);
            // Time for the first spear to cover its 2.5 units and hit. One body hit takes one of
            // the two lives, which is why the bar reads 0.5.
            world->StepSeconds(0.3f);
            EXPECT_EQ(caster.lifeCur, 1);
            EXPECT_TRUE(caster.IsAlive());
            EXPECT_FLOAT_EQ(caster.health->GetPercent(), 0.5f);
            Shoot(belly + Vec3(2.5f, 0, 0), belly);
        }
        for (int i = 0; i < 40 && caster.IsAlive(); ++i) world->Step();
        EXPECT_FALSE(caster.IsAlive());
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->coin - coin, c.pay);
        EXPECT_EQ(LastText(), c.text);
        EXPECT_EQ(lm->GetProperty(PropertyType::NumberKillMagic)->GetValue(), c.counted);
        EXPECT_FALSE(gm->HasEnemy(&caster));
        EXPECT_TRUE(Holds(gm->arrayPositionMagic, station));
        EXPECT_FALSE(Holds(gm->arrPosMagicUse, station));
        // The body falls as a ragdoll and drops its wand; a second death pays nothing.
        EXPECT_EQ(caster.ragdoll.body(RagdollPart::Body)->bodyType(), BodyType::Dynamic);
        EXPECT_FALSE(caster.magicWand->transform().IsChildOf(&caster.transform()));
        // Called directly on a dead caster: the score must not rise again, and the station must
        // not enter the free list twice, which would make six entries.
        caster.Dead();
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->arrayPositionMagic.size(), 5u);
        world->StepFrames(3);  // the stuck projectiles settle before they go back
        caster.Reset();
        pool->Despawn(caster.gameObject());
    }
}

TEST_F(CasterTest, AFrozenCasterHoldsItsFreezePoseUntilItThawsThenIdles) {
    MagicControl& caster = Spawn(TYPE_ARROW::Default);
    world->Step();
    caster.Freeze(false);
    // Freezing swaps the head's sprite for the frozen set; thawing must bring the default one
    // back, as checked at the end.
    EXPECT_EQ(caster.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              caster.arraySpriteChar[0]);
    auto* animator = caster.GetComponent<Animator>();
    // The attack clock runs on, but every frozen frame asks for the freeze pose again.
    for (float t = 0; t < 2.8f; t += world->time.deltaTime) {
        world->Step();
        ASSERT_EQ(animator->state(), GameConfig::TextAnimFreeze);
    }
    // The loop above covers 2.8 s of freezing and this brings it to about 3.2 s, so the thaw has
    // to fall between the two.
    world->StepSeconds(0.4f);
    EXPECT_EQ(caster.state, CHAR_STATE::IDLE);
    EXPECT_EQ(caster.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              caster.arraySpriteCharDefault[0]);
    EXPECT_NE(animator->state(), GameConfig::TextAnimFreeze);
    EXPECT_TRUE(caster.IsAlive());
}

}  // namespace
