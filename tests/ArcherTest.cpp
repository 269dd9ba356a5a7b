// The archer: set up from the pool, boss set-up by stored level, the reward for a kill, a
// frozen archer that thaws with no life left, and archers that leave the screen.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "EnemyField.h"
#include "app/EnemyPrefabs.h"
#include "app/WorldPrefabs.h"
#include "characters/BowControl.h"
#include "characters/Character.h"
#include "config/Art.h"
#include "config/GameConfig.h"
#include "hits/ArrowControl.h"
#include "hits/Item.h"
#include "platform/GameObject.h"
#include "platform/Graphics.h"
#include "platform/Physics.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Store.h"
#include "platform/World.h"
#include "progress/LevelManager.h"
#include "session/GameManager.h"
#include "world/HealthBar.h"
#include "world/LandControl.h"

namespace {

// Fixture for the archer tests: a field with its two pools and a live session. Tests spawn archers
// through the pool, fire hand-made arrows at them, step the world and then read the archer, the
// session and the stored values.
struct ArcherTest : EnemyField {
    ObjectPool* pool = nullptr;
    ObjectPool* texts = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        PrepareField(4242);
        pool = &world.CreateObject(GameConfig::TextPool).AddComponent<ObjectPool>();
        texts = &world.CreateObject(GameConfig::TextPoolText).AddComponent<ObjectPool>();
        GameObject& g = world.CreateObject("GameManager");
        // Kept inactive while the manager is added and the projectile and skin tables are filled,
        // so that the manager goes live with those tables ready.
        g.SetActive(false);
        gm = &g.AddComponent<GameManager>();
        FillProjectileTables(Art::Of(world));
        FillArcherSkins(Art::Of(world));
        g.SetActive(true);
        world.Step();  // the session's first frame puts it in the menu
        // Set by hand after that first step; set any earlier, the step would put the session back
        // in the menu.
        gm->gameState = GAME_STATE::PLAYING;
    }

    // As the session spawns one: from the pool, placed, then set up.
    Character& Spawn(Vec3 at, bool boss = false) {
        GameObject* o = pool->Spawn(GameConfig::TextArchers);
        o->transform().SetPosition(at);
        auto* archer = o->GetComponent<Character>();
        archer->Init(CHAR_TYPE::ENEMY);
        archer->SetBoss(boss);
        // The session has to know the archer, as the tests later check through HasEnemy that a
        // dead or departed one has been taken off this list.
        gm->lstEnemy.push_back(archer);
        return *archer;
    }

    // A plain arrow flying straight (no gravity) from `from` towards `to`.
    ArrowControl& Shoot(Vec3 from, Vec3 to, TYPE_ARROW kind = TYPE_ARROW::Default) {
        // The quaternion takes w first, so this is no rotation at all; the flight direction comes
        // from the velocity set below.
        GameObject* o = pool->Spawn(GameConfig::TextArrow, from, Quat(1, 0, 0, 0));
        auto* arrow = o->GetComponent<ArrowControl>();
        arrow->Init(nullptr, CHAR_TYPE::PLAYER, kind, nullptr);
        arrow->rig->SetBodyType(BodyType::Dynamic);
        arrow->rig->SetGravityScale(0);
        // from and to must differ, because normalizing a zero vector gives no usable direction.
        // With both points at the same depth the arrow flies at a speed of 20.
        const Vec3 d = glm::normalize(to - from);
        arrow->rig->SetVelocity(Vec2(d.x, d.y) * 20.f);
        // No bow fires this arrow, so the flag that marks it as released is set directly.
        arrow->isReleaseBow = true;
        return *arrow;
    }

    // Steps until the archer dies (a boss's death soon ends the level and pays its reward).
    void StepUntilDead(const Character& a) {
        // Gives up after 60 steps without reporting it, so callers must check the state
        // themselves.
        for (int i = 0; i < 60 && a.state != CHAR_STATE::DEAD; ++i) world.Step();
    }

    // Low on the torso, below where the near arm hangs.
    static Vec3 Belly(const Character& c) {
        return c.ragdoll.part(RagdollPart::Body)->transform().position() - Vec3(0, 0.15f, 0);
    }
    // The offset is in the head's own space, so the point follows a tilted head. Belly, in
    // contrast, goes straight down in world space.
    static Vec3 HeadCentre(const Character& c) {
        return c.ragdoll.part(RagdollPart::Head)->transform().TransformPoint({0, 0.18f, 0});
    }

    // Each match overwrites the one before, so the last active kill text visited wins. With none
    // on screen the result is empty.
    std::string LastText() const {
        std::string last;
        world.ForEachActive<TextMesh>([&](const TextMesh& t) {
            if (t.gameObject().name == GameConfig::TextKill) last = t.text;
        });
        return last;
    }
};

TEST_F(ArcherTest, ASpawnedArcherStandsOnItsTileWithTwoLifeAndItsBow) {
    Character& a = Spawn({2, 1, 0});
    world.Step();
    EXPECT_EQ(a.lifeCur, 2);
    EXPECT_EQ(a.life, 2);
    EXPECT_EQ(a.state, CHAR_STATE::IDLE);
    EXPECT_EQ(a.typeCollision, TYPE_COLLISION::NULL_);
    ASSERT_NE(a.carried.land.get(), nullptr);
    // The tile lies 0.88 below the archer's origin: spawned at y = 1, it is expected at 0.12.
    EXPECT_NEAR(a.carried.land->transform().position().y, 1 - 0.88f, 1e-4);
    EXPECT_NEAR(a.carried.land->transform().position().x, 2, 1e-4);
    EXPECT_TRUE(a.health->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(a.health->GetPercent(), 1);
    // The archer's own look, and a bow in its left arm.
    EXPECT_EQ(a.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              Art::Of(world).arrSpriteArcher[0].arrSprite[0]);
    EXPECT_EQ(a.ragdoll.part(RagdollPart::LeftHand1)->GetComponent<SpriteRenderer>()->sprite,
              Art::Of(world).arrSpriteArcher[0].arrSprite[3]);
    ASSERT_NE(a.bowControl, nullptr);
    EXPECT_TRUE(
        a.bowControl->transform().IsChildOf(&a.ragdoll.part(RagdollPart::LeftArm)->transform()));
    // Only the drawing forearm is hinged while the archer lives.
    EXPECT_TRUE(a.ragdoll.hinge(RagdollPart::RightHand)->enabled());
    // With these hinges off and the body static, the pose is held without physics. A kill is what
    // turns the body dynamic and the head hinge on.
    EXPECT_FALSE(a.ragdoll.hinge(RagdollPart::Head)->enabled());
    EXPECT_FALSE(a.ragdoll.hinge(RagdollPart::LeftLeg)->enabled());
    EXPECT_EQ(a.ragdoll.body(RagdollPart::Body)->bodyType(), BodyType::Static);
}

// What a stored level should give a boss. The sets list the allowed aim percentages and shot
// delays, and specialArrows says whether more than one arrow kind may turn up.
struct BossCase {
    int level;
    int life;
    std::set<int> percents;
    std::set<int> times;
    bool specialArrows;
};

TEST_F(ArcherTest, ABossTakesItsLifeAndHelmetFromTheStoredLevel) {
    const BossCase cases[] = {
        {3, 3, {10, 20, 30}, {2, 3, 4}, false},
        {12, 5, {20, 30, 40}, {1, 2, 3, 4}, true},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE(c.level);
        // Stored before any boss is spawned, since the boss set-up inside Spawn takes its life,
        // aim and delay from this level.
        Prefs::SetInt(GameConfig::TextLevel, c.level);
        std::set<ItemType> helmets;
        std::set<TYPE_ARROW> kinds;
        // Helmet, aim, delay and arrow kind vary from boss to boss, so one sample proves little;
        // forty give the sets below room to fill.
        for (int i = 0; i < 40; ++i) {
            Character& boss = Spawn({1, 0, 0}, true);
            EXPECT_EQ(boss.lifeCur, c.life);
            EXPECT_EQ(boss.life, c.life);
            EXPECT_EQ(boss.indexSkin(), 1);
            ASSERT_EQ(boss.carried.Items().size(), 1u);
            Item* helmet = boss.carried.Items()[0];
            // The two bounds rely on the five head armours standing next to each other in the
            // enum.
            EXPECT_GE(helmet->type, ItemType::ArmorHead1);
            EXPECT_LE(helmet->type, ItemType::ArmorHead5);
            EXPECT_TRUE(
                helmet->transform().IsChildOf(&boss.ragdoll.part(RagdollPart::Head)->transform()));
            helmets.insert(helmet->type);
            // The sets hold whole numbers, so the float is cut to an int for the lookup.
            EXPECT_TRUE(c.percents.count(int(boss.bowControl->percentTarget())));
            EXPECT_TRUE(c.times.count(int(boss.bowControl->timeAIShot)));
            kinds.insert(boss.bowControl->arrowType());
            // The spawner's hard mode comes last: it sets aim and delay, not life or look.
            boss.SetHardMode(25, 3);
            EXPECT_FLOAT_EQ(boss.bowControl->percentTarget(), 25);
            EXPECT_FLOAT_EQ(boss.bowControl->timeAIShot, 3);
            EXPECT_EQ(boss.lifeCur, c.life);
            EXPECT_EQ(boss.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
                      Art::Of(world).arrSpriteArcher[1].arrSprite[0]);
            // Takes the items off before the archer goes back to the pool; the next round again
            // expects exactly one, its new helmet.
            boss.ResetListArrowItem();
            pool->Despawn(boss.gameObject());
        }
        EXPECT_GT(helmets.size(), 2u);  // drawn, not always the same one
        // Checks both ways: level 3 must show a single arrow kind over all forty bosses, level 12
        // at least two.
        EXPECT_EQ(kinds.size() > 1, c.specialArrows);
    }
}

TEST_F(ArcherTest, AnOrdinaryArcherWearsTheFirstHelmetOnlyWhenItCarriesNothing) {
    Character& a = Spawn({1, 0, 0});
    a.RandomItemArmor();
    ASSERT_EQ(a.carried.Items().size(), 1u);
    EXPECT_EQ(a.carried.Items()[0]->type, ItemType::ArmorHead1);
    // The helmet's pivot sits 0.275 above the middle of the head, turned like the head.
    const Vec3 centre = HeadCentre(a);
    EXPECT_NEAR(a.carried.Items()[0]->transform().position().y, centre.y + 0.275f, 1e-4);
    EXPECT_NEAR(a.carried.Items()[0]->transform().position().x, centre.x, 1e-4);
    // The archer now carries something, so a second call must leave the list at one helmet.
    a.RandomItemArmor();
    EXPECT_EQ(a.carried.Items().size(), 1u);
    a.AddItem(ItemType::Apple);
    ASSERT_EQ(a.carried.Items().size(), 2u);
    EXPECT_NEAR(a.carried.Items()[1]->transform().position().y, 0.8f, 1e-4);
    a.AddItem(ItemType::Shield);  // not something an archer carries this way
    EXPECT_EQ(a.carried.Items().size(), 2u);
}

// One way to kill an archer. pay is expected in both score and coins, and counted is what the
// level's archer counter should read afterwards, which is 0 for a boss.
struct KillCase {
    const char* name;
    bool head;
    int pay;
    const char* text;
    bool boss;
    int counted;
};

TEST_F(ArcherTest, AKillPaysOnceAndCountsTowardsTheLevel) {
    GameObject& lmObject = world.CreateObject("LevelManager");
    // Inactive until its property list is filled, so the level manager does not wake with an empty
    // one.
    lmObject.SetActive(false);
    auto& lm = lmObject.AddComponent<LevelManager>();
    lm.listProps = {LevelProperty(PropertyType::NumberKillArcher),
                    LevelProperty(PropertyType::NumberKillRunner),
                    LevelProperty(PropertyType::NumberKillMagic)};
    lmObject.SetActive(true);
    const KillCase cases[] = {
        {"headshot", true, 2, "Headshot +2", false, 1},
        {"two body hits", false, 1, "+1", false, 1},
        {"boss headshot", true, 2, "Headshot +2", true, 0},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The boss kill finishes the level, so the session is put back into play before each case
        // and no case depends on the one before.
        gm->gameState = GAME_STATE::PLAYING;
        gm->mIsFinishLevel = false;
        lm.SetValue(PropertyType::NumberKillArcher, 0);
        // Score and coins keep growing over the cases, so the checks below compare the gain since
        // this point.
        const int score = gm->score, coin = gm->coin;
        Character& a = Spawn({2, 0, 0}, c.boss);
        // A boss's life depends on the stored level; fixing it at 2 gives this case the same life
        // as the plain archers.
        if (c.boss) a.lifeCur = a.life = 2;
        const Vec3 from{0.8f, 0, 0};
        if (c.head) {
            // From behind (the raised bow arm cannot shield the face) and below the boss's
            // helmet, even with the head tilted.
            const Vec3 jaw = HeadCentre(a) - Vec3(0, 0.08f, 0);
            Shoot({3.2f, jaw.y, 0}, jaw);
            StepUntilDead(a);
        } else {
            const Vec3 torso = Belly(a);
            Shoot(from + Vec3(0, torso.y, 0), torso);
            // The arrow covers the 1.2 units to the torso in about 0.06 seconds, so the hit is
            // long settled. One of two lives is gone, and the bar shows half.
            world.StepSeconds(0.4f);
            EXPECT_EQ(a.lifeCur, 1);
            EXPECT_NE(a.state, CHAR_STATE::DEAD);
            EXPECT_FLOAT_EQ(a.health->GetPercent(), 0.5f);
            Shoot(from + Vec3(0, torso.y, 0), torso);
            StepUntilDead(a);
        }
        EXPECT_EQ(a.state, CHAR_STATE::DEAD);
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->coin - coin, c.pay);
        // The stored coins must equal the running total, not just this kill's share, so the reward
        // has to be saved as it is paid.
        EXPECT_EQ(Prefs::GetInt(GameConfig::TextCoin), gm->coin);
        EXPECT_EQ(LastText(), c.text);
        EXPECT_EQ(lm.GetProperty(PropertyType::NumberKillArcher)->GetValue(), c.counted);
        EXPECT_FALSE(gm->HasEnemy(&a));
        EXPECT_EQ(gm->mIsFinishLevel, c.boss);
        EXPECT_FALSE(a.health->gameObject().activeSelf());
        EXPECT_EQ(a.ragdoll.body(RagdollPart::Body)->bodyType(), BodyType::Dynamic);
        EXPECT_TRUE(
            a.ragdoll.hinge(RagdollPart::Head)->enabled());  // a plain kill collapses in one piece
        // Struck again, or dead twice: nothing more is paid.
        a.Dead();
        EXPECT_EQ(gm->score - score, c.pay);
        EXPECT_EQ(gm->coin - coin, c.pay);
        // The body falls off the screen and goes home.
        world.StepSeconds(3);
        EXPECT_FALSE(pool->IsSpawned(a.gameObject()));
    }
}

// A hit that takes the last life but also freezes must not kill at once. Death and its pay of 1
// wait for the thaw, and the body then comes apart, unlike the plain kill above.
TEST_F(ArcherTest, FrozenWithNoLifeLeftItFallsApartWhenTheFreezeEnds) {
    Character& a = Spawn({2, 0, 0});
    a.lifeCur = 1;
    world.Step();
    const Vec3 torso = Belly(a);
    // A spear whose special kind, picked in the throw, is the freeze.
    Shoot({-3, torso.y, 0}, torso).SetSubType(TYPE_ARROW::Freeze);
    // Waits for the hit for at most 60 steps; the assert after it catches an arrow that never
    // froze its target.
    for (int i = 0; i < 60 && a.state != CHAR_STATE::FREEZE; ++i) world.Step();
    ASSERT_EQ(a.state, CHAR_STATE::FREEZE);
    EXPECT_LE(a.lifeCur, 0);
    EXPECT_EQ(a.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              Art::Of(world).arrSpriteArcherFreeze[0].arrSprite[0]);
    EXPECT_EQ(a.ragdoll.body(RagdollPart::Body)->bodyType(),
              BodyType::Static);  // held in the ice, not yet dead
    // The two checks close in on the thaw: still frozen after 2.9 seconds, dead after 3.1, so the
    // freeze lasts about three seconds.
    world.StepSeconds(2.9f);
    EXPECT_EQ(a.state, CHAR_STATE::FREEZE);
    world.StepSeconds(0.2f);
    EXPECT_EQ(a.state, CHAR_STATE::DEAD);
    EXPECT_EQ(gm->score, 1);
    // Parts without a hinge give an empty reference and are skipped. For the others every hinge
    // must be off, so that nothing holds the pieces together.
    for (size_t p = 0; p < kRagdollParts; ++p)
        if (const Ref<HingeJoint2D>& h = a.ragdoll.hinge(RagdollPart(p))) {
            EXPECT_FALSE(h->enabled()) << PartName(RagdollPart(p));
        }
    EXPECT_EQ(a.ragdoll.body(RagdollPart::Head)->bodyType(), BodyType::Dynamic);
}

TEST_F(ArcherTest, AFallEventThrowsTheDeadArcherBackAndDown) {
    Character& a = Spawn({2, 0, 0});
    world.Step();
    a.Dead();
    world.Step();  // its parts are loose now
    ASSERT_EQ(a.ragdoll.root()->bodyType(), BodyType::Dynamic);
    const Vec2 before = a.ragdoll.root()->velocity();
    a.AddForceToFall();
    // Change in velocity times mass gives the impulse, whatever the body weighs. No step is taken
    // between the two readings, so gravity adds nothing to it.
    const Vec2 kick = (a.ragdoll.root()->velocity() - before) * a.ragdoll.root()->mass();
    EXPECT_NEAR(kick.x, -5, 1e-3);  // a tenth and three tenths of the explosion bounds
    EXPECT_NEAR(kick.y, -15, 1e-3);
}

TEST_F(ArcherTest, AThawedArcherShowsTheNormalLookAgain) {
    Character& a = Spawn({2, 0, 0}, true);
    // Life is left on purpose: with none the thaw would end in death, as in the earlier freeze
    // test, and not in a return to idle.
    a.lifeCur = a.life = 3;
    a.Freeze(false);
    EXPECT_EQ(a.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              Art::Of(world).arrSpriteArcherFreeze[1].arrSprite[0]);
    world.StepSeconds(3.2f);
    EXPECT_EQ(a.state, CHAR_STATE::IDLE);
    EXPECT_EQ(a.ragdoll.part(RagdollPart::Head)->GetComponent<SpriteRenderer>()->sprite,
              a.arraySpriteCharDefault[size_t(RagdollPart::Head)]);
}

TEST_F(ArcherTest, AnArcherPushedPastTheRightEdgeGoesBackToThePoolUnpaid) {
    Character& a = Spawn({2, 0, 0});
    world.Step();
    // Half a unit beyond the screen edge plus the archer's own limit, so a single step is enough
    // for it to leave.
    a.transform().SetPosition({GameManager::screenSzie().x + a.horzLimit() + 0.5f, 0, 0});
    world.Step();
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_FALSE(pool->IsSpawned(a.gameObject()));
    EXPECT_EQ(gm->score, 0);
    EXPECT_EQ(gm->coin, 0);
    EXPECT_FALSE(gm->HasEnemy(&a));
    // Spawned again, it is a whole new archer.
    Character& again = Spawn({1, 2, 0});
    // The pool hands out the same object again, so a and again are one archer. The checks below
    // therefore show that its old life count and bow were set up anew.
    EXPECT_EQ(&again, &a);
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_EQ(again.lifeCur, 2);
    EXPECT_TRUE(again.bowControl->transform().IsChildOf(
        &again.ragdoll.part(RagdollPart::LeftArm)->transform()));
}

// The arrow itself takes one life, 5 to 4. The burning then kills with four lives left, so the
// death cannot come from life running out.
TEST_F(ArcherTest, FireKillsOneSecondLaterWhateverLifeIsLeft) {
    Character& a = Spawn({2, 0, 0});
    a.lifeCur = a.life = 5;
    world.Step();
    const Vec3 torso = Belly(a);
    Shoot({-3, torso.y, 0}, torso, TYPE_ARROW::Fire);
    // Five units at speed 20 take about 0.25 seconds, so at 0.4 the archer is burning but its
    // second is not over. The next check, at 1.4, falls after it.
    world.StepSeconds(0.4f);
    EXPECT_EQ(a.state, CHAR_STATE::FIRE);
    EXPECT_EQ(a.lifeCur, 4);
    world.StepSeconds(1.0f);
    EXPECT_EQ(a.state, CHAR_STATE::DEAD);
    EXPECT_TRUE(a.effectFire->activeSelf());
    EXPECT_EQ(gm->score, 1);
}

}  // namespace
