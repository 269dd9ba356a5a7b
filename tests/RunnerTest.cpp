// The runner: boss life by level, the shield it walks behind, freezing and its ground tile,
// the strike that kills the player once, a spear that goes through two parts, and the pay
// and count for a kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "EnemyField.h"
#include "app/EnemyPrefabs.h"
#include "app/RunnerPrefabs.h"
#include "app/WorldPrefabs.h"
#include "characters/CharRun.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "player/Lancor.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"

namespace {

// Puts single runners into a stepped world with pools, a player, a level manager and a session,
// and checks what they do to each other. SetUp builds these parts and leaves the session in play.
// A test then spawns a runner, often holds it still, sends projectiles at it and steps the world,
// because hits, movement and strikes only happen while it steps. Results are read back from the
// runner and the things it carries, and for a kill also from the session's score, coins and enemy
// list and from the level's counters.
struct RunnerTest : EnemyField {
    // These four point at components on objects created in SetUp; the fixture does not own them.
    // They are null until SetUp has run.
    ObjectPool* pool = nullptr;
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    Lancor* player = nullptr;

    // The order matters. The player, level manager and session objects are each inactive while
    // their component is added and filled in, so they become active with their fields already set.
    // The player comes before the session because the session's `spear` points at it.
    void SetUp() override {
        PrepareField(777);
        RegisterRunnerPrefabs();
        GameObject& p = world.CreateObject("Player");  // the thrower: only its life matters
        p.SetActive(false);
        player = &p.AddComponent<Lancor>();
        // Switched off before the object goes active and never switched on again here; the tests
        // read and set the player's life and state directly.
        player->SetEnabled(false);
        p.transform().SetPosition({-6, -1, 0});
        p.SetActive(true);
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
        GameObject& l = world.CreateObject("LevelManager");
        l.SetActive(false);
        lm = &l.AddComponent<LevelManager>();
        // The runner counter has to be in this list: the kill test sets it to 0 and reads it back.
        lm->listProps = {LevelProperty(PropertyType::NumberKillArcher),
                         LevelProperty(PropertyType::NumberKillRunner),
                         LevelProperty(PropertyType::NumberKillMagic)};
        l.SetActive(true);
        GameObject& g = world.CreateObject("GameManager");
        g.SetActive(false);
        gm = &g.AddComponent<GameManager>();
        FillProjectileTables(Art::Of(world));
        gm->spear = player;
        g.SetActive(true);
        world.Step();  // the session's first frame puts it in the menu
        // Must follow the step above, since that frame would otherwise put the state back to the
        // menu.
        gm->gameState = GAME_STATE::PLAYING;
    }

    // As the session spawns one: at the right edge, just below the player's height.
    CharRun& Spawn(bool boss = false, float x = GameManager::screenSzie().x) {
        // Spawning straight from the pool goes round the session, so the steps after it are done
        // by hand: place, Init, choose boss or not, enlist. With the player at y -1 the runner
        // stands at -1.3.
        GameObject* o = pool->Spawn(GameConfig::TextTanker);
        o->transform().SetPosition({x, player->transform().position().y - 0.3f, 0});
        auto* runner = o->GetComponent<CharRun>();
        runner->Init();
        runner->SetBoss(boss);
        // Without this entry the kill test's check that the dead runner has left the enemy list
        // would pass without proving anything.
        gm->lstEnemy.push_back(runner);
        return *runner;
    }

    // A plain projectile flying straight (no gravity) from `from` towards `to`.
    ArrowControl& Shoot(Vec3 from, Vec3 to, TYPE_ARROW kind = TYPE_ARROW::Default,
                        float speed = 20) {
        GameObject* o = pool->Spawn(GameConfig::TextArrow, from, Quat(1, 0, 0, 0));
        auto* arrow = o->GetComponent<ArrowControl>();
        arrow->Init(nullptr, CHAR_TYPE::PLAYER, kind, nullptr);
        arrow->rig->SetBodyType(BodyType::Dynamic);
        arrow->rig->SetGravityScale(0);
        // `from` and `to` must differ, as a zero vector cannot be normalized. `to` only gives the
        // direction: the projectile flies on past it. At the default speed of 20, the 2 units used
        // by most shots take 0.1 s, well inside the waits that follow.
        const Vec3 d = glm::normalize(to - from);
        arrow->rig->SetVelocity(Vec2(d.x, d.y) * speed);
        arrow->isReleaseBow = true;
        return *arrow;
    }

    // Stops the moves and holds the figure upright with both arms raised, so that only the
    // parts a test aims at lie in a projectile's way.
    static void HoldStill(CharRun& r) {
        // Off before the parts are turned, so that the animation does not pose them again over the
        // rotations set below.
        r.animator->SetEnabled(false);
        r.ragdoll.part(RagdollPart::Body)->transform().SetLocalRotation(Quat(1, 0, 0, 0));
        for (GameObject* arm :
             {r.ragdoll.part(RagdollPart::LeftArm), r.ragdoll.part(RagdollPart::RightArm)})
            arm->transform().SetLocalEulerAngles({0, 0, 180});
        for (GameObject* part :
             {r.ragdoll.part(RagdollPart::LeftHand), r.ragdoll.part(RagdollPart::RightHand),
              r.ragdoll.part(RagdollPart::LeftLeg), r.ragdoll.part(RagdollPart::RightLeg),
              r.ragdoll.part(RagdollPart::Head)})
            part->transform().SetLocalRotation(Quat(1, 0, 0, 0));
    }

    // How far the runner gets in the given time.
    float Advance(CharRun& r, float seconds) {
        // Runners move left, so start minus end is positive: going from x 3 to x 1 gives 2. A
        // runner that stands still gives 0.
        const float x = r.transform().position().x;
        world.StepSeconds(seconds);
        return x - r.transform().position().x;
    }

    static Vec3 HeadCentre(const CharRun& r) {
        // The head's own origin is not its middle. The offset is in the head's local space, so the
        // point follows the head when it turns.
        return r.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.18f, 0});
    }

    std::string LastText() const {
        std::string last;
        // Each match overwrites the one before, so the last one visited wins. With no kill text
        // active the result is an empty string.
        world.ForEachActive<TextMesh>([&](const TextMesh& t) {
            if (t.gameObject().name == GameConfig::TextKill) last = t.text;
        });
        return last;
    }
    const std::string& AnimState(const CharRun& r) const { return r.animator->state(); }
};

TEST_F(RunnerTest, ASpawnedRunnerRunsLeftOnItsSlidingTile) {
    CharRun& r = Spawn();
    EXPECT_EQ(r.lifeCur, 2);
    EXPECT_EQ(r.life, 2);
    EXPECT_EQ(r.state, CHAR_STATE::IDLE);
    EXPECT_TRUE(r.isRun());
    EXPECT_EQ(AnimState(r), GameConfig::TextAnimRun);
    EXPECT_TRUE(r.carried.Items().empty());
    ASSERT_NE(r.carried.land.get(), nullptr);
    const Vec3 at = r.transform().position();
    EXPECT_NEAR(r.carried.land->transform().position().x, at.x + 0.4f, 1e-4);
    EXPECT_NEAR(r.carried.land->transform().position().y, at.y - 0.8f, 1e-4);
    EXPECT_EQ(r.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              r.skinRunner[0]);
    // Taken before Advance, which steps the world, so that tile and runner are measured over the
    // same second. They must agree to 1e-3, much closer than the 0.05 allowed against `speed`, so
    // the tile cannot drift from under the feet.
    const float landX = r.carried.land->transform().position().x;
    const float moved = Advance(r, 1);
    EXPECT_NEAR(moved, r.speed, 0.05f);
    // The tile keeps under the runner's feet.
    EXPECT_NEAR(landX - r.carried.land->transform().position().x, moved, 1e-3);
}

TEST_F(RunnerTest, ABossTakesItsLifeFromTheLevelAndCarriesAShieldAndAHelmet) {
    struct Case {
        int level, life;
    };
    // The three cases fit one more life for every two levels: level 1 gives 2, level 3 gives 3,
    // level 7 gives 5.
    for (const Case c : {Case{1, 2}, Case{3, 3}, Case{7, 5}}) {
        SCOPED_TRACE(c.level);
        // Set before the spawn, because the boss takes its life from the level while it is being
        // set up; the life is checked below without a step in between.
        gm->level = c.level;
        CharRun& boss = Spawn(true);
        EXPECT_EQ(boss.lifeCur, c.life);
        EXPECT_EQ(boss.life, c.life);
        EXPECT_EQ(AnimState(boss), GameConfig::TextAnimWalk);
        EXPECT_EQ(boss.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
                  boss.skinBoss[0]);
        ASSERT_EQ(boss.carried.Items().size(), 2u);
        // The order is fixed, shield first and helmet second; the shield test also relies on index
        // 0.
        Item* shield = boss.carried.Items()[0];
        Item* helmet = boss.carried.Items()[1];
        EXPECT_EQ(shield->type, ItemType::Shield);
        EXPECT_EQ(shield->owner(), &boss);
        EXPECT_TRUE(shield->transform().IsChildOf(&boss.shieldPos->transform()));
        EXPECT_NEAR(
            glm::length(shield->transform().position() - boss.shieldPos->transform().position()), 0,
            1e-4);
        // Any of the helmet kinds will do, so only the range is checked. This relies on the kinds
        // from ArmorHead1 to ArmorHead6 standing together in the enum.
        EXPECT_GE(helmet->type, ItemType::ArmorHead1);
        EXPECT_LE(helmet->type, ItemType::ArmorHead6);
        EXPECT_TRUE(
            helmet->transform().IsChildOf(&boss.ragdoll.part(RagdollPart::Head)->transform()));
        EXPECT_NEAR(helmet->transform().position().y, HeadCentre(boss).y + 0.235f, 1e-4);
        // Handed back: its things go back to the pool with it.
        boss.Reset();
        pool->Despawn(boss.gameObject());
        // The pointers were taken before the return to the pool and are still good for asking: a
        // despawned object is put away, not destroyed.
        EXPECT_FALSE(pool->IsSpawned(shield->gameObject()));
        EXPECT_FALSE(pool->IsSpawned(helmet->gameObject()));
    }
    // The next life is an ordinary runner's again.
    CharRun& r = Spawn();
    // The session is still at level 7 here, where a boss would have 5, so the 2 shows that an
    // ordinary runner's life does not follow the level.
    EXPECT_EQ(r.life, 2);
    EXPECT_EQ(r.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              r.skinRunner[0]);
}

TEST_F(RunnerTest, ABossWalksBehindItsShieldUntilItBreaksThenRunsAsFast) {
    CharRun& boss = Spawn(true);
    Item* shield = boss.carried.Items()[0];
    world.Step();
    const float walking = Advance(boss, 0.5f);
    EXPECT_GT(walking, 0.9f);
    // One shot for each hit the shield can take. The walk is checked before every shot, so it also
    // has to last between hits, up to the one that breaks the shield.
    for (int hit = 1; hit <= shield->numberAttack; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_EQ(AnimState(boss), GameConfig::TextAnimWalk);
        // Read anew for every shot, because the boss and its shield have moved left since the last
        // one. The shot comes from the left, the side the shield is on.
        const Vec3 at = shield->transform().position();
        Shoot(at - Vec3(2, 0, 0), at);
        world.StepSeconds(0.3f);
        EXPECT_EQ(shield->numBeHit(), hit);
        EXPECT_EQ(boss.lifeCur, 2);  // the shield took it
    }
    EXPECT_FALSE(shield->transform().IsChildOf(&boss.transform()));  // knocked away
    EXPECT_EQ(AnimState(boss), GameConfig::TextAnimRun);
    // The same half second as before the shield broke: the animation changes from walk to run, but
    // the distance covered does not.
    EXPECT_NEAR(Advance(boss, 0.5f), walking, 1e-3);
}

TEST_F(RunnerTest, OnlyTheFirstFreezeOfALifeStopsTheTile) {
    CharRun& r = Spawn();
    // Raised from the usual 2 so that the freezing projectile cannot kill the runner and spoil the
    // rest of the test.
    r.lifeCur = r.life = 5;
    HoldStill(r);
    world.Step();
    const Vec3 torso = r.ragdoll.part(RagdollPart::Body)->transform().position();
    Shoot(torso - Vec3(2, 0, 0), torso, TYPE_ARROW::Freeze);
    // Stops at the first frozen frame, so the times measured below count from the start of the
    // freeze. If no hit comes within 30 steps, the assertion after it ends the test.
    for (int i = 0; i < 30 && r.state != CHAR_STATE::FREEZE; ++i) world.Step();
    ASSERT_EQ(r.state, CHAR_STATE::FREEZE);
    world.Step();
    EXPECT_TRUE(r.isAnimFreeze());
    EXPECT_FALSE(r.carried.land->isMoving());
    EXPECT_EQ(r.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              r.skinRunnerFrozen[0]);
    const float landX = r.carried.land->transform().position().x;
    EXPECT_NEAR(Advance(r, 1), 0, 1e-5);  // frozen in place
    EXPECT_NEAR(r.carried.land->transform().position().x, landX, 1e-5);
    // Together with the second already spent frozen this makes about 3.2 s, so the freeze has to
    // last longer than 1 s and be over by then.
    world.StepSeconds(2.2f);  // thawed
    EXPECT_EQ(r.state, CHAR_STATE::IDLE);
    EXPECT_TRUE(r.carried.land->isMoving());
    EXPECT_EQ(AnimState(r), GameConfig::TextAnimRun);
    EXPECT_EQ(r.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              r.skinRunner[0]);
    EXPECT_GT(Advance(r, 0.2f), 0.3f);

    r.Freeze(false);  // frozen again in the same life: the runner stops, its tile goes on
    world.Step();
    EXPECT_TRUE(r.carried.land->isMoving());
    // The runner's own stop does not depend on the tile: it stays in place although the tile
    // slides on.
    EXPECT_NEAR(Advance(r, 0.5f), 0, 1e-5);
}

TEST_F(RunnerTest, WithinReachItStrikesAndThePlayerDiesOnce) {
    const float px = player->transform().position().x;
    // More than one life, to show that a single strike kills whatever is left.
    player->lifeCur = player->life = 3;
    CharRun& r = Spawn(false, px + 2.5f);
    // The loop ends on the very step in which the strike begins, so the player must be alive in
    // all the steps before it and dead right after.
    for (int i = 0; i < 120 && !r.isAttack(); ++i) {
        EXPECT_NE(player->state, CHAR_STATE::DEAD);
        world.Step();
    }
    ASSERT_TRUE(r.isAttack());
    const float gap = r.transform().position().x - px;
    EXPECT_LE(gap, CharRun::kReach);
    // The strike has to come as soon as the runner is within reach; the 0.1 leaves room for the
    // distance covered in the step that crossed the line.
    EXPECT_GT(gap, CharRun::kReach - 0.1f);
    EXPECT_EQ(player->state, CHAR_STATE::DEAD);  // whatever life it had
    EXPECT_FALSE(r.isRun());
    EXPECT_EQ(AnimState(r), GameConfig::TextAnimAttack);
    EXPECT_FALSE(r.carried.land->isMoving());
    EXPECT_NEAR(Advance(r, 0.5f), 0, 1e-5);  // it stays where it struck
    // Back on its feet, the player is not struck again.
    player->state = CHAR_STATE::IDLE;
    world.StepSeconds(1);
    EXPECT_EQ(player->state, CHAR_STATE::IDLE);
    EXPECT_NE(r.state, CHAR_STATE::DEAD);
}

TEST_F(RunnerTest, ASpearThroughBothThighsHitsTwice) {
    CharRun& r = Spawn(false, 3);
    r.lifeCur = r.life = 5;  // alive after both hits, so its body holds still
    HoldStill(r);
    world.Step();
    // Below the torso, through the two thighs hanging side by side.
    const float y = r.ragdoll.part(RagdollPart::LeftLeg)->transform().position().y - 0.12f;
    const Vec3 from{r.transform().position().x - 2, y, 0};
    // Aiming at a point at the same height gives level flight, so the projectile meets both thighs
    // at the same y.
    ArrowControl& arrow = Shoot(from, from + Vec3(1, 0, 0));
    world.StepSeconds(0.4f);
    // Two hits of one life each: 5 - 2 = 3, and the bar shows 3 / 5 = 0.6.
    EXPECT_EQ(r.lifeCur, 3);
    EXPECT_FLOAT_EQ(r.health->GetPercent(), 0.6f);
    EXPECT_FALSE(arrow.isCollision);  // the runner does not mark a projectile as spent
    EXPECT_TRUE(arrow.transform().IsChildOf(&r.transform()));  // stuck in the runner
    r.Reset();                                                 // and goes home with it
    EXPECT_FALSE(arrow.gameObject().pool->IsSpawned(arrow.gameObject()));
}

TEST_F(RunnerTest, AKillPaysOnceAndCountsUnlessItIsTheBoss) {
    struct Case {
        const char* name;
        bool head;
        int pay;
        const char* text;
        bool boss;
        int counted;
    };
    // A headshot pays 2 and a kill by body hits pays 1, boss or not. Only the runner counter
    // treats the boss differently and stays at 0.
    const Case cases[] = {
        {"headshot", true, 2, "Headshot +2", false, 1},
        {"two body hits", false, 1, "+1", false, 1},
        {"boss headshot", true, 2, "Headshot +2", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A kill changes the session, and a boss kill finishes the level, so each case starts by
        // putting these values back.
        gm->gameState = GAME_STATE::PLAYING;
        gm->mIsFinishLevel = false;
        gm->level = 1;
        lm->SetValue(PropertyType::NumberKillRunner, 0);
        // Score and coins are not reset and add up over the cases, so the pay is checked as a
        // difference from here.
        const int score = gm->score, coin = gm->coin;
        CharRun& r = Spawn(c.boss, 3);
        HoldStill(r);
        world.Step();
        if (c.head) {
            // From behind and below a boss's helmet, away from its shield.
            const Vec3 jaw = HeadCentre(r) - Vec3(0, 0.08f, 0);
            Shoot({jaw.x + 2, jaw.y, 0}, jaw);
            for (int i = 0; i < 40 && r.state != CHAR_STATE::DEAD; ++i) world.Step();
        } else {
            const Vec3 belly =
                r.ragdoll.part(RagdollPart::Body)->transform().position() - Vec3(0, 0.1f, 0);
            Shoot(belly - Vec3(2, 0, 0), belly);
            world.StepSeconds(0.3f);
            // The first hit takes one life of 2, which leaves the bar at 0.5; the second one
            // kills.
            EXPECT_EQ(r.lifeCur, 1);
            EXPECT_NE(r.state, CHAR_STATE::DEAD);
            EXPECT_FLOAT_EQ(r.health->GetPercent(), 0.5f);
            // Aimed anew, since the body may have moved after the first hit.
            const Vec3 again =
                r.ragdoll.part(RagdollPart::Body)->transform().position() - Vec3(0, 0.1f, 0);
            Shoot(again - Vec3(2, 0, 0), again);
            for (int i = 0; i < 40 && r.state != CHAR_STATE::DEAD; ++i) world.Step();
        }
        ASSERT_EQ(r.state, CHAR_STATE::DEAD);
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->coin - coin, c.pay);
        EXPECT_EQ(LastText(), c.text);
        EXPECT_EQ(lm->GetProperty(PropertyType::NumberKillRunner)->GetValue(), c.counted);
        EXPECT_FALSE(gm->HasEnemy(&r));
        EXPECT_EQ(gm->mIsFinishLevel, c.boss);
        EXPECT_EQ(r.typeCollision, TYPE_COLLISION::NULL_);
        EXPECT_FALSE(r.health->gameObject().activeSelf());
        EXPECT_FALSE(r.animator->enabled());
        EXPECT_EQ(r.ragdoll.body(RagdollPart::Body)->bodyType(), BodyType::Dynamic);
        // An ordinary runner carries nothing, so this loop has something to check only for the
        // boss, with its shield and helmet.
        for (Item* item : r.carried.Items())
            EXPECT_EQ(item->transform().parent(), nullptr);  // dropped
        // Dead twice: nothing more is paid.
        r.Dead();
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->coin - coin, c.pay);
        // The body falls off the screen and goes home.
        world.StepSeconds(3);
        EXPECT_FALSE(pool->IsSpawned(r.gameObject()));
    }
}

}  // namespace
